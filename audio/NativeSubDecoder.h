#pragma once
// The interactive-music player: walks the current state's playlist segment by segment, repeats
// segments by their loop counts, overlaps a segment's tail with the next one's pre-roll and
// switches state at once or at the exit cue, cross-fading over up to three layers (flush,
// outgoing, main). How a segment's audio is read is left to a variant per coding.
#include "audio/NativeMusicFile.h"
#include "audio/NativeStateSnapshot.h"

class StreamCursorInterface;

class NativeSubDecoder {
public:
    NativeSubDecoder(StreamCursorInterface* streamCursor, const NativeMusicFile& file,
                     PlaylistSet& playlists, int32_t decodingSlots);
    virtual ~NativeSubDecoder() = default;
    NativeSubDecoder(const NativeSubDecoder&) = delete;
    NativeSubDecoder& operator=(const NativeSubDecoder&) = delete;

    bool IsPlaying() const { return state.playing; }
    // Channels 0 when the variant cannot play the file's coding.
    const NativeAudioFormat& GetFormat() const { return format; }

    // Requests state s: at once, at the switch frame the transition's rule gives, or when the
    // playing segment has played out its passes.
    void SetState(int32_t s);
    // Interleaved 16-bit frames at the file's rate and channels; byte counts round down to
    // whole frames.
    int32_t Decode(void* buffer, int32_t bytes);
    // As Decode, without reading audio.
    int32_t Skip(int32_t bytes);
    virtual void Reset();
    void SaveState(NativeStateSnapshot& snapshot) const;
    void RestoreState(const NativeStateSnapshot& snapshot);

    // Takes the next entry of the target state's playlist and starts it.
    void AdvanceSegment();
    void ReleaseLayer(PlaybackLayer& layer);

    // For tests and benchmarks.
    const NativePlayerState& GetState() const { return state; }

protected:
    // Reads up to frames frames of the layer's segment from its frame position (which the
    // player then moves on); 0 when there are no more data.
    virtual int32_t ReadFrames(PlaybackLayer& layer, int16_t* out, int32_t frames) = 0;
    // Byte position inside a segment's data of the block or frame holding frame.
    virtual int32_t FrameToByte(int32_t frame) const = 0;
    // Refuses the file's coding: the cursor then reports the empty format.
    void Refuse();
    // The bytes of segment data at byteOffset into buffer; the stream moves only when it is
    // elsewhere. Returns the bytes read.
    int32_t ReadSegmentBytes(int32_t segment, int32_t byteOffset, void* buffer, int32_t bytes);

    StreamCursorInterface* streamCursor;
    NativeAudioFormat format;
    int32_t frameSize = 0;
    const NativeMusicFile& file;
    PlaylistSet& playlists;
    NativePlayerState state;

private:
    int32_t Run(int16_t* out, int32_t frames);
    int32_t Mix(int16_t* out, int32_t frames);
    int32_t RunLayer(int16_t* out, int32_t frames, PlaybackLayer& layer);
    bool EndOfPass(PlaybackLayer& layer);
    void ReleaseFinishedLayers();

    void ScheduleChange(const TransitionRule& rule);
    bool SelectEntryForRule(const TransitionRule& rule, PlaylistEntry& entry);
    bool OutgoingDominates() const;
    bool Overlaps(const TransitionRule* rule, const PlaylistEntry& entry) const;
    void StartMain(const PlaylistEntry& entry, const TransitionRule* rule);
    void FadeInMain(const PlaylistEntry& entry, const TransitionRule& rule);
    void LetMainEnd();
    void StartOutgoing(const TransitionRule* rule);
    void StartFlush(const TransitionRule* rule);
    void ScheduleNextSwitch(const PlaylistEntry& entry);
    void CopyLayer(PlaybackLayer& from, PlaybackLayer& to);
    int32_t AcquireSlot();
    void ReleaseSlot(int32_t slot);

    int32_t Cue(int32_t segment, size_t index) const;
    int32_t LastCue(int32_t segment) const;
    int32_t SegmentLength(int32_t segment) const;
    int32_t EndOfTail(const PlaybackLayer& layer, int32_t tail) const;
    int32_t Frames(float seconds) const;

    int32_t decodingSlots;
    // Counts main-layer starts, so a pass end can tell that a new segment took the main place.
    uint32_t mainStarts = 0;
};
