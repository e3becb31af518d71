/*
 * Walks a list with a cursor that wraps to the start after the last element, which is where a loop
 * is counted; picks are counted on each successful Next. Next and Reset save the cursor before
 * moving it, and RestoreSaved puts it back.
 */
#include "audio/SequentialPlaylistGroup.h"

std::unique_ptr<PlaylistGroup> SequentialPlaylistGroup::Clone() const {
    return std::unique_ptr<PlaylistGroup>(new SequentialPlaylistGroup(*this));
}

void SequentialPlaylistGroup::AddElement(int32_t element, int32_t) {
    elements.push_back(element);
}

int32_t SequentialPlaylistGroup::ElementAt(int32_t index) const {
    if (index < 0 || size_t(index) >= elements.size()) return NoPlaylistElement;
    return elements[size_t(index)];
}

int32_t SequentialPlaylistGroup::Next() {
    if (Exhausted() || elements.empty()) return NoPlaylistElement;
    savedPicksLeft = picksLeft;
    savedPosition = position;
    const int32_t element = ElementAt(position);
    ++position;
    CountDown(picksLeft);
    // With three elements, the Next that returns index 2 moves position to 3, counts a loop and
    // wraps to 0.
    if (size_t(position) >= elements.size()) {
        savedLoopsLeft = loopsLeft;
        CountDown(loopsLeft);
        position = 0;
    }
    return element;
}

// With force set, the element under the cursor is shown even when the group is exhausted.
int32_t SequentialPlaylistGroup::Peek(bool force) const {
    if (!force && Exhausted()) return NoPlaylistElement;
    return ElementAt(position);
}

void SequentialPlaylistGroup::Reset(bool keepPicks) {
    savedLoopsLeft = loopsLeft;
    loopsLeft = loopCount;
    savedPosition = position;
    position = 0;
    if (!keepPicks) {
        savedPicksLeft = picksLeft;
        picksLeft = picksPerActivation;
    }
}

void SequentialPlaylistGroup::RestoreSaved() {
    loopsLeft = savedLoopsLeft;
    picksLeft = savedPicksLeft;
    position = savedPosition;
}

PlaylistGroupState SequentialPlaylistGroup::GetState() const {
    PlaylistGroupState state;
    GetCounters(state);
    state.position = position;
    state.savedPosition = savedPosition;
    return state;
}

void SequentialPlaylistGroup::SetState(const PlaylistGroupState& state) {
    // Only a state of kind 0 fits; the random group refuses just that kind.
    if (state.kind != 0) return;
    SetCounters(state);
    position = state.position;
    savedPosition = state.savedPosition;
}
