/*
 * Decides which segment sounds in which layer and from which frame on. SetState records the wanted
 * state and either sets a switch frame or calls AdvanceSegment, which the block loop also calls
 * when the switch frame falls inside a block or the main layer ends its passes. AdvanceSegment
 * picks a playlist entry, pushes the older layers back a place and starts the new main layer. The
 * playing position sits in state and in the shared playlists, so a snapshot copies both.
 */
#include "audio/NativeSubDecoder.h"

#include "audio/StreamInterface.h"
#include "engine/core/Saturate.h"

#include <algorithm>
#include <limits>

namespace {
constexpr size_t StartCueIndex = 0;
constexpr size_t EntryCueIndex = 1;
constexpr size_t ExitCueIndex = 2;
// Cues from this index on are the ones after the exit cue.
constexpr size_t FurtherCueIndex = 3;
constexpr int32_t DefaultFlushFrames = 256;
constexpr int32_t ImmediateSync = 0;
constexpr int32_t NextCueSync = 4;
constexpr int32_t NextFurtherCueSync = 5;
constexpr int32_t ExitCueSync = 6;
constexpr int32_t LayerPlaces = 3;

} // namespace

NativeSubDecoder::NativeSubDecoder(StreamCursorInterface* streamCursor, const NativeMusicFile& file,
                                   PlaylistSet& playlists, int32_t decodingSlots)
    : streamCursor(streamCursor), format(file.header.format), file(file), playlists(playlists),
      decodingSlots(std::clamp(decodingSlots, 0, NativeDecodingSlots)) {
    // Refusing comes before frameSize is computed: with the emptied format it works out as 0,
    // which makes Decode and Skip return 0.
    if (format.channels <= 0 || !streamCursor) Refuse();
    frameSize = format.channels * int32_t(sizeof(int16_t));
}

void NativeSubDecoder::Refuse() {
    format = NativeAudioFormat{};
    frameSize = 0;
}

// An index past the end falls back to the last cue: with cues {0, 4800}, asking for the exit cue
// gives 4800. No cues or a bad segment give 0.
int32_t NativeSubDecoder::Cue(int32_t segment, size_t index) const {
    if (segment < 0 || size_t(segment) >= file.cues.size()) return 0;
    const std::vector<int32_t>& cues = file.cues[size_t(segment)];
    return index < cues.size() ? cues[index] : (cues.empty() ? 0 : cues.back());
}

int32_t NativeSubDecoder::LastCue(int32_t segment) const {
    if (segment < 0 || size_t(segment) >= file.cues.size() || file.cues[size_t(segment)].empty())
        return 0;
    return file.cues[size_t(segment)].back();
}

int32_t NativeSubDecoder::SegmentLength(int32_t segment) const {
    if (segment < 0 || size_t(segment) >= file.segments.size()) return 0;
    return file.segments[size_t(segment)].length;
}

// The last frame a layer may play, itself included, so callers add 1 to get a length.
int32_t NativeSubDecoder::EndOfTail(const PlaybackLayer& layer, int32_t tail) const {
    return tail ? LastCue(layer.segment) : Cue(layer.segment, ExitCueIndex);
}

// Cuts toward zero: 0.5 s at 48000 Hz gives 24000 frames. The negated comparisons also catch NaN,
// which yields the minimum; casting it, or a value out of range, would be undefined.
int32_t NativeSubDecoder::Frames(float seconds) const {
    const double frames = double(float(format.sampleRate) * seconds);
    if (!(frames > std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    if (!(frames < std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    return int32_t(frames);
}

int32_t NativeSubDecoder::ReadSegmentBytes(int32_t segment, int32_t byteOffset, void* buffer,
                                           int32_t bytes) {
    if (!streamCursor || segment < 0 || size_t(segment) >= file.segments.size() || bytes <= 0)
        return 0;
    const SegmentInfo& info = file.segments[size_t(segment)];
    if (byteOffset < 0 || uint32_t(byteOffset) >= info.dataSize) return 0;
    // Clipped so that a read does not run into data behind the segment: with dataSize 1000, offset
    // 900 and 256 bytes wanted, 100 are read.
    const int64_t count = std::min<int64_t>(bytes, int64_t(info.dataSize) - byteOffset);
    const int64_t target =
        int64_t(file.header.sampleDataOffset) + int64_t(info.dataOffset) + int64_t(byteOffset);
    if (target > std::numeric_limits<int32_t>::max()) return 0;
    if (streamCursor->Tell() != target && streamCursor->Seek(int32_t(target), SeekStart) != 0)
        return 0;
    return std::max(0, streamCursor->Read(buffer, int32_t(count)));
}

void NativeSubDecoder::SetState(int32_t s) {
    if (s < 0 || size_t(s) >= file.statePlaylists.size()) return;
    state.targetState = s;
    if (state.currentState >= 0) {
        MusicStateTransition transition;
        if (size_t(state.currentState) < file.transitions.size() &&
            size_t(s) < file.transitions[size_t(state.currentState)].size())
            transition = file.transitions[size_t(state.currentState)][size_t(s)];
        // A rule index outside file.rules becomes NoTransitionRule. Nothing is scheduled then, and
        // the change waits for the next AdvanceSegment.
        const bool known = transition.rule >= 0 && size_t(transition.rule) < file.rules.size();
        state.pendingRule = known ? transition.rule : NoTransitionRule;
        state.restart = transition.restart != 0;
    }
    // Set before the calls below, which both read it. The first state has nothing to leave and
    // starts at once.
    state.targetPlaylist = file.statePlaylists[size_t(s)];
    if (state.currentState >= 0 && state.pendingRule >= 0)
        ScheduleChange(file.rules[size_t(state.pendingRule)]);
    else if (state.currentState < 0)
        AdvanceSegment();
}

void NativeSubDecoder::ScheduleChange(const TransitionRule& rule) {
    if (rule.syncKind != ImmediateSync) {
        if (const PlaylistEntry* next = playlists.Peek(state.targetPlaylist)) {
            int32_t switchFrame = Cue(state.main.segment, ExitCueIndex);
            // A pre-roll starts early so that its entry cue lands on the old exit cue: exit cue
            // 96000 and entry cue 4800 give switch frame 91200.
            if (next->preRoll) switchFrame -= Cue(next->segment, EntryCueIndex);
            state.switchFrame = switchFrame;
            return;
        }
    }
    AdvanceSegment();
}

// Each overlapping start takes one more place, up to LayerPlaces. With one layer sounding, the old
// main becomes outgoing; with two, the outgoing one also moves on to flush. When the playlist
// gives no usable entry, the main layer is left to run out.
void NativeSubDecoder::AdvanceSegment() {
    state.switchFrame = -1;
    const TransitionRule* rule = nullptr;
    PlaylistEntry entry;
    bool found = false;
    if (state.targetState == state.currentState || state.currentState < 0 ||
        state.pendingRule < 0) {
        if (const PlaylistEntry* next =
                playlists.GetEntry(state.targetPlaylist, NextPlaylistEntry, 0)) {
            entry = *next;
            found = true;
        }
    } else {
        rule = &file.rules[size_t(state.pendingRule)];
        found = SelectEntryForRule(*rule, entry);
    }
    if (found && entry.segment >= 0 && size_t(entry.segment) < file.segments.size()) {
        const bool overlap = Overlaps(rule, entry);
        if (overlap && state.activeLayers < LayerPlaces) ++state.activeLayers;
        if (state.activeLayers == LayerPlaces) {
            // Flush is filled first, because StartOutgoing overwrites the layer it is copied from.
            StartFlush(rule);
            StartOutgoing(rule);
        } else if (state.activeLayers == 2) {
            StartOutgoing(rule);
        }
        StartMain(entry, rule);
        ScheduleNextSwitch(entry);
    } else {
        entry = PlaylistEntry{};
        LetMainEnd();
    }
    // Moved on only now, as the selection and Overlaps still needed the old entry and playlists.
    // From here target and current state agree, so the rule does not apply to the starts that
    // follow within the state.
    state.previousState = state.currentState;
    state.currentState = state.targetState;
    state.previousPlaylist = state.currentPlaylist;
    state.currentPlaylist = state.targetPlaylist;
    state.previousEntry = state.currentEntry;
    state.currentEntry = entry;
    state.newEntry = entry;
    state.lastRule = state.pendingRule;
}

bool NativeSubDecoder::SelectEntryForRule(const TransitionRule& rule, PlaylistEntry& entry) {
    const PlaylistEntry* found = nullptr;
    // A position match hands the playlist state of what is being heard to the target playlist and
    // takes its current entry instead of the next one, so that StartMain can go on at the same
    // frame.
    if (rule.matchPosition == 1) {
        if (!OutgoingDominates()) {
            playlists.CopyState(state.currentPlaylist, state.targetPlaylist);
        } else {
            if (state.currentPlaylist == state.previousPlaylist)
                playlists.Restore(state.currentPlaylist);
            playlists.CopyState(state.previousPlaylist, state.targetPlaylist);
            // The outgoing layer still dominates, so it becomes main again and its position is the
            // one carried on. The swap exchanges the roles too, but a role belongs to the place
            // and is set back.
            std::swap(state.main, state.outgoing);
            state.main.role = MainLayerRole;
            state.outgoing.role = OutgoingLayerRole;
        }
        found = playlists.GetEntry(state.targetPlaylist, CurrentPlaylistEntry, 0);
        if (Frames(rule.fadeOutLength) <= 0) {
            for (PlaybackLayer* layer : {&state.outgoing, &state.flush}) {
                if (!layer->IsSounding()) continue;
                // Counted off here because ReleaseLayer lowers activeLayers for LayerFinished
                // only; with that state the layer would be counted off twice.
                layer->state = LayerDropped;
                state.activeLayers = std::max(0, state.activeLayers - 1);
            }
        }
    } else {
        if (state.restart) {
            playlists.Reset(state.targetPlaylist);
            state.restart = false;
        }
        found = playlists.GetEntry(state.targetPlaylist, NextPlaylistEntry, 0);
    }
    if (!found) return false;
    entry = *found;
    entry.matchPosition = rule.matchPosition;
    entry.preRoll = rule.preRoll;
    return true;
}

// True while the last change has not taken over yet: main is still quieter than outgoing in a
// position-matched cross-fade, or still in the pre-roll before its entry cue.
bool NativeSubDecoder::OutgoingDominates() const {
    if (state.activeLayers <= 1) return false;
    if (state.currentEntry.matchPosition)
        return state.targetState != state.currentState && state.main.gain < state.outgoing.gain;
    if (state.currentEntry.preRoll)
        return state.main.framePosition < Cue(state.main.segment, EntryCueIndex);
    return false;
}

bool NativeSubDecoder::Overlaps(const TransitionRule* rule, const PlaylistEntry& entry) const {
    // With no layer sounding, true makes AdvanceSegment count the first one.
    if (state.activeLayers == 0) return true;
    if (!rule) return state.currentEntry.tail || entry.preRoll;
    return rule->syncKind != ImmediateSync || rule->fadeOutLength > 0;
}

void NativeSubDecoder::StartMain(const PlaylistEntry& entry, const TransitionRule* rule) {
    PlaybackLayer& main = state.main;
    // A position match keeps the frame position, bounds, tail and loop counts and exchanges just
    // the segment.
    const bool keepPosition = entry.matchPosition == 1 && main.IsSounding();
    main.segment = entry.segment;
    main.role = MainLayerRole;
    if (!keepPosition) {
        main.startFrame = Cue(entry.segment, entry.preRoll ? StartCueIndex : EntryCueIndex);
        main.endFrame = Cue(entry.segment, ExitCueIndex);
        main.loopCount = main.loopsLeft = entry.loopCount;
        main.tail = entry.tail;
        main.framePosition = state.leadIn < 0 ? -state.leadIn : main.startFrame;
        main.state = LayerPlaying;
    }
    main.bytePosition = FrameToByte(main.framePosition);
    if (decodingSlots > 0 && main.slot == NoDecodingSlot) main.slot = AcquireSlot();
    if (rule)
        FadeInMain(entry, *rule);
    else
        main.ClearFade();
    // Cleared after FadeInMain, which counts a negative lead-in into its delay. A positive one
    // stays for RunLayer to write as silence.
    if (state.leadIn < 0) state.leadIn = 0;
    ++mainStarts;
}

void NativeSubDecoder::FadeInMain(const PlaylistEntry& entry, const TransitionRule& rule) {
    PlaybackLayer& main = state.main;
    int64_t length = Frames(rule.fadeInLength);
    if (length <= 0) {
        main.ClearFade();
        return;
    }
    int64_t delay = main.delay;
    int64_t reference = 0;
    const int32_t entryCue = Cue(main.segment, EntryCueIndex);
    if (rule.syncKind == ImmediateSync) {
        delay = Frames(rule.fadeInEnd - rule.fadeInLength);
        reference = entry.matchPosition ? main.framePosition : (entry.preRoll ? 0 : entryCue);
    } else if (rule.syncKind == ExitCueSync && !entry.matchPosition) {
        // Ends the fade fadeInEnd after the entry cue, counted from the start of the block. With
        // pre-roll, entry cue 4800, lead-in 100, fadeInEnd 0 and length 480, the delay is 4420 and
        // the fade ends at frame 4900.
        const int64_t end = Frames(rule.fadeInEnd);
        delay =
            entry.preRoll ? end + entryCue + state.leadIn - length : end + state.leadIn - length;
        reference = entry.preRoll ? 0 : entryCue;
    }
    // The fade should have begun already, so the missed part is cut off: length 480 and delay -100
    // leave 380 frames.
    if (delay < 0) {
        length = std::max<int64_t>(0, length + delay);
        delay = 0;
    }
    if (main.loopsLeft == 1) length = std::min(length, EndOfTail(main, rule.tail) - reference + 1);
    if (length <= 0) {
        main.ClearFade();
        return;
    }
    main.delay = ClampToInt32(delay);
    main.fadeLength = main.fadeFramesLeft = ClampToInt32(length);
    main.gain = 0;
    main.gainStep = UnityLayerGain / main.fadeLength;
}

void NativeSubDecoder::LetMainEnd() {
    state.switchFrame = -1;
    state.leadIn = 0;
    PlaybackLayer& main = state.main;
    if (!main.IsSounding()) {
        if (!state.outgoing.IsSounding() && !state.flush.IsSounding()) state.playing = false;
        return;
    }
    // LayerLastPass keeps EndOfPass from calling AdvanceSegment again, while a tail still plays
    // out.
    main.loopsLeft = main.loopCount = 1;
    main.state = LayerLastPass;
}

void NativeSubDecoder::StartOutgoing(const TransitionRule* rule) {
    const PlaybackLayer main = state.main;
    PlaybackLayer& out = state.outgoing;
    CopyLayer(state.main, out);
    out.role = OutgoingLayerRole;
    // The rule's tail holds without a fade-out too: the old segment then plays on to its last
    // frame at full gain instead of stopping at its exit cue.
    if (rule) out.tail = rule->tail;
    int64_t length = rule ? Frames(rule->fadeOutLength) : 0;
    if (length <= 0) {
        out.ClearFade();
        out.loopsLeft = out.loopCount = 1;
        out.state = LayerLastPass;
        return;
    }
    // The frame the fade-out is counted from. With cues {0, 4800, 96000, 100000} and the layer at
    // 5000, NextCueSync finds 96000 and NextFurtherCueSync 100000.
    int64_t cue = 0;
    switch (rule->syncKind) {
    case ImmediateSync:
        cue = out.framePosition;
        break;
    case NextCueSync:
    case NextFurtherCueSync: {
        const std::vector<int32_t>& cues = file.cues[size_t(out.segment)];
        const size_t first = rule->syncKind == NextCueSync ? 0 : FurtherCueIndex;
        for (size_t i = first; i < cues.size(); ++i) {
            if (cues[i] > out.framePosition) {
                cue = cues[i];
                break;
            }
        }
        break;
    }
    case ExitCueSync:
        cue = Cue(out.segment, ExitCueIndex);
        break;
    default:
        break;
    }
    int64_t delay = int64_t(Frames(rule->fadeOutStart)) + cue - out.framePosition;
    if (delay < 0) {
        length = std::max<int64_t>(0, length + delay);
        delay = 0;
    }
    // An immediate switch out of a segment with passes left lets it loop on under its fade.
    // Otherwise the layer gets one last pass and the fade has to fit into it: sync cue 96000 and a
    // tail up to 98000 allow 2001 frames.
    if (!(rule->syncKind == ImmediateSync && out.loopsLeft != 1)) {
        length = std::max<int64_t>(0, std::min(length, EndOfTail(out, out.tail) - cue + 1));
        out.loopsLeft = out.loopCount = 1;
        out.state = LayerLastPass;
    }
    // A main layer caught during a fade fades out from the gain it had reached, which avoids a
    // jump in level; without a fade it starts from full gain.
    const int32_t startGain = main.fadeLength != 0 ? main.gain : UnityLayerGain;
    out.delay = ClampToInt32(delay);
    out.fadeLength = out.fadeFramesLeft = ClampToInt32(length);
    out.gain = startGain;
    // The sign matters beyond the slope: ApplyLayerGain knows a fade-out, and that the layer
    // finishes with it, by a gainStep below 0.
    out.gainStep = out.fadeLength > 0 ? -startGain / out.fadeLength : 0;
}

void NativeSubDecoder::StartFlush(const TransitionRule* rule) {
    PlaybackLayer& flush = state.flush;
    // A fade already running hands over its gain and remaining frames, so the level stays
    // continuous when the layer changes place.
    const bool fading = state.outgoing.fadeFramesLeft > 0;
    int64_t length = fading ? state.outgoing.fadeFramesLeft : DefaultFlushFrames;
    const int32_t gain = fading ? state.outgoing.gain : UnityLayerGain;
    CopyLayer(state.outgoing, flush);
    flush.role = FlushLayerRole;
    flush.state = LayerLastPass;
    // A rule without a fade-out keeps the short default, so the oldest sound never stops dead.
    if (rule && Frames(rule->fadeOutLength) > 0) length = Frames(rule->fadeOutLength);
    length = std::max<int64_t>(
        0, std::min(length, int64_t(EndOfTail(flush, flush.tail)) - flush.framePosition + 1));
    flush.delay = 0;
    flush.fadeLength = flush.fadeFramesLeft = ClampToInt32(length);
    flush.gain = gain;
    flush.gainStep = flush.fadeLength > 0 ? -gain / flush.fadeLength : 0;
}

void NativeSubDecoder::ScheduleNextSwitch(const PlaylistEntry& entry) {
    state.switchFrame = -1;
    // While more passes are due there is no switch to plan. EndOfPass calls AdvanceSegment after
    // the last one, which also serves entries with neither pre-roll nor tail.
    if (state.main.loopsLeft != 1) return;
    const PlaylistEntry* next = playlists.Peek(state.targetPlaylist);
    if (!next) return;
    const int32_t exitCue = Cue(state.main.segment, ExitCueIndex);
    if (next->preRoll)
        state.switchFrame = exitCue - Cue(next->segment, EntryCueIndex);
    else if (entry.tail)
        state.switchFrame = exitCue;
}

// The decoding slot moves with the layer and must keep a single owner: left in from as well, it
// could be freed while the other layer still uses it.
void NativeSubDecoder::CopyLayer(PlaybackLayer& from, PlaybackLayer& to) {
    if (to.slot != from.slot) ReleaseSlot(to.slot);
    to = from;
    from.slot = NoDecodingSlot;
}

int32_t NativeSubDecoder::AcquireSlot() {
    for (int32_t slot = 0; slot < decodingSlots; ++slot) {
        if (state.slotInUse[size_t(slot)]) continue;
        state.slotInUse[size_t(slot)] = true;
        return slot;
    }
    return NoDecodingSlot;
}

void NativeSubDecoder::ReleaseSlot(int32_t slot) {
    if (slot >= 0 && slot < decodingSlots) state.slotInUse[size_t(slot)] = false;
}

void NativeSubDecoder::ReleaseLayer(PlaybackLayer& layer) {
    ReleaseSlot(layer.slot);
    if (layer.state == LayerFinished) state.activeLayers = std::max(0, state.activeLayers - 1);
    if (layer.role == MainLayerRole) state.playing = false;
    layer = IdleLayer(NoLayerRole);
}

void NativeSubDecoder::Reset() {
    for (int32_t playlist = 0; playlist < playlists.Count(); ++playlist) playlists.Reset(playlist);
    state = NativePlayerState{};
}

// The whole playlist position goes into the snapshot, group positions and random histories
// included, so that output replayed from it is the output first made.
void NativeSubDecoder::SaveState(NativeStateSnapshot& snapshot) const {
    snapshot.playlists.AssignPositions(playlists);
    snapshot.state = state;
}

void NativeSubDecoder::RestoreState(const NativeStateSnapshot& snapshot) {
    playlists.AssignPositions(snapshot.playlists);
    // Taken over unchecked, segment and rule indices included, so the snapshot has to come from a
    // player of the same file.
    state = snapshot.state;
}
