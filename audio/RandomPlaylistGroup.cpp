/*
 * Keeps one pick drawn ahead, so that Peek can name an element without consuming it. Next moves
 * that pair from the candidates to the history, releases the oldest held pair once the history
 * exceeds its size, and then draws again. totalWeight covers the candidates alone, so each move
 * between the two lists adjusts it. AddElement draws nothing: a group filled with it needs a Reset
 * before its first Next. The saved fields hold one step for RestoreSaved.
 */
#include "audio/RandomPlaylistGroup.h"

#include <cstdint>
#include <cstdlib>

namespace {
constexpr int32_t WholeHistory = -1;
}

RandomPlaylistGroup::RandomPlaylistGroup(const PlaylistGroupRecord& record, int32_t playlistMode)
    : PlaylistGroup(record, playlistMode), historySize(record.historySize),
      historySetting(record.historySize) {
    // With this setting the size starts at zero and grows by one with each AddElement, so the
    // history can hold the complete group and Next releases nothing.
    if (historySetting == WholeHistory) historySize = 0;
}

// A copy keeps the candidates but not the history, and draws afresh.
RandomPlaylistGroup::RandomPlaylistGroup(const RandomPlaylistGroup& other)
    : PlaylistGroup(other), candidates(other.candidates),
      elementCount(int32_t(other.candidates.size())), historySize(other.historySize),
      historySetting(other.historySetting), totalWeight(other.totalWeight),
      passCounter(elementCount), savedPassCounter(elementCount), released(other.released) {
    nextPick = PickWeighted();
}

std::unique_ptr<PlaylistGroup> RandomPlaylistGroup::Clone() const {
    return std::unique_ptr<PlaylistGroup>(new RandomPlaylistGroup(*this));
}

// Weights are never negative and their sum fits, so that the draw is defined.
void RandomPlaylistGroup::AddElement(int32_t element, int32_t weight) {
    // Summed in 64 bits, since the addition could overflow an int32_t before the comparison sees
    // it.
    if (weight < 0 || int64_t(totalWeight) + weight > INT32_MAX) {
        ok = false;
        return;
    }
    candidates.emplace_back(element, weight);
    ++elementCount;
    totalWeight += weight;
    if (historySetting == WholeHistory) ++historySize;
}

int32_t RandomPlaylistGroup::PickWeighted() const {
    if (candidates.empty() || totalWeight <= 0) return NoPlaylistElement;
    // With weights 2, 3 and 5, r runs from 0 to 9; r = 4 is not below 2 but is below 2 + 3, so
    // index 1 is drawn. An element of weight 0 never lifts the sum past r and is never drawn.
    const int32_t r = int32_t(lrand48() % totalWeight);
    int32_t sum = 0;
    for (size_t i = 0; i < candidates.size(); ++i) {
        sum += candidates[i].second;
        if (r < sum) return int32_t(i);
    }
    return NoPlaylistElement;
}

int32_t RandomPlaylistGroup::Next() {
    if (Exhausted() || !ValidPick(nextPick)) return NoPlaylistElement;
    const WeightedElement chosen = candidates[size_t(nextPick)];
    if (historySize > 0) {
        history.push_back(chosen);
        totalWeight -= chosen.second;
        // The last candidate fills the gap, which changes the order but not the odds.
        candidates[size_t(nextPick)] = candidates.back();
        candidates.pop_back();
        released = int32_t(history.size()) > historySize;
        if (released) {
            candidates.push_back(history.front());
            totalWeight += history.front().second;
            history.pop_front();
        }
    }
    savedPicksLeft = picksLeft;
    CountDown(picksLeft);
    savedPassCounter = passCounter;
    if (--passCounter == 0) {
        savedLoopsLeft = loopsLeft;
        CountDown(loopsLeft);
    }
    savedNextPick = nextPick;
    // Drawn after the history has changed, so the pair just chosen cannot follow itself while a
    // history is kept.
    nextPick = PickWeighted();
    return chosen.first;
}

int32_t RandomPlaylistGroup::Peek(bool) const {
    return ValidPick(nextPick) ? candidates[size_t(nextPick)].first : NoPlaylistElement;
}

void RandomPlaylistGroup::Reset(bool keepPicks) {
    for (const WeightedElement& pair : history) {
        candidates.push_back(pair);
        totalWeight += pair.second;
    }
    history.clear();
    savedPassCounter = passCounter;
    passCounter = elementCount;
    savedNextPick = nextPick;
    savedLoopsLeft = loopsLeft;
    loopsLeft = loopCount;
    nextPick = PickWeighted();
    if (!keepPicks) {
        savedPicksLeft = picksLeft;
        picksLeft = picksPerActivation;
    }
}

// Undoes Next exactly: the released pair leaves the candidates again and the chosen pair
// returns to the slot it was drawn from, so that the saved pick names it once more.
void RandomPlaylistGroup::RestoreSaved() {
    loopsLeft = savedLoopsLeft;
    picksLeft = savedPicksLeft;
    nextPick = savedNextPick;
    passCounter = savedPassCounter;
    if (historySize <= 0 || history.empty()) return;
    // Next appended the released pair last, so it has to leave first; only then do the slots match
    // those the saved pick refers to.
    if (released && !candidates.empty()) {
        history.push_front(candidates.back());
        totalWeight -= candidates.back().second;
        candidates.pop_back();
        released = false;
    }
    const WeightedElement chosen = history.back();
    history.pop_back();
    totalWeight += chosen.second;
    if (ValidPick(nextPick)) {
        // From candidates A, B, C with pick 0, Next left C, B; now C goes back to the end and A
        // takes slot 0 again.
        candidates.push_back(candidates[size_t(nextPick)]);
        candidates[size_t(nextPick)] = chosen;
    } else {
        candidates.push_back(chosen);
    }
}

PlaylistGroupState RandomPlaylistGroup::GetState() const {
    PlaylistGroupState state;
    GetCounters(state);
    state.nextPick = nextPick;
    state.totalWeight = totalWeight;
    state.passCounter = passCounter;
    state.savedNextPick = savedNextPick;
    state.savedPassCounter = savedPassCounter;
    state.candidates = candidates;
    state.history = history;
    state.released = released;
    return state;
}

void RandomPlaylistGroup::SetState(const PlaylistGroupState& state) {
    // Kind 0 belongs to the sequential group, so such a state is ignored here.
    if (state.kind == 0) return;
    SetCounters(state);
    nextPick = state.nextPick;
    totalWeight = state.totalWeight;
    passCounter = state.passCounter;
    savedNextPick = state.savedNextPick;
    savedPassCounter = state.savedPassCounter;
    candidates = state.candidates;
    history = state.history;
    released = state.released;
}
