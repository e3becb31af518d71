// The mixers of SonraMixingSource: the ring walk, the fetch of resampled frames and the four
// per-frame loops (mono or stereo, copied or interpolated).
#include "audio/MixBuffers.h"
#include "audio/SonraMixingSource.h"

#include <algorithm>
#include <cstring>

namespace {
// Sized for the widest frame that Mix lets through, two 16-bit channels; mono calls use half of
// the scratch block.
constexpr int ScratchBytesPerFrame = 4;
// Frames beyond the advance that a resampled call reads: the interpolation's right-hand
// neighbours.
constexpr int32_t FetchExtraFrames = 3;

// Slot data is addressed in bytes, so the sample goes through memcpy instead of an int16_t
// pointer, which would need 2-byte alignment.
inline int32_t LoadSample(const uint8_t* bytes) {
    int16_t sample;
    std::memcpy(&sample, bytes, sizeof sample);
    return sample;
}

// Calls add(i, left, right) for output frames [begin, end) of the call with the ramp's gains of
// each frame. The frames between the ramp's end and the fade's start keep their gains, so they
// run without the ramp's per-frame tests.
template <class Add>
void ForEachRampFrame(MixGainRamp& ramp, int32_t begin, int32_t end, Add&& add) {
    // With begin 0, end 256, rampEnd 64 and fadeStart 200, the three loops cover frames 0 to 63,
    // 64 to 199 and 200 to 255. A run that begins later skips the loops it has already passed, so
    // the split also works when one call is fed from several slots.
    int32_t i = begin;
    for (const int32_t stop = std::min(ramp.rampEnd, end); i < stop; ++i) {
        ramp.Advance(i);
        add(i, ramp.left, ramp.right);
    }
    // Read after the first loop, so the middle stretch holds the gains on which the ramp ended.
    const int32_t left = ramp.left, right = ramp.right;
    // The max with i leaves this loop empty when the fade starts before the current frame.
    for (const int32_t stop = std::min(std::max(ramp.fadeStart, i), end); i < stop; ++i)
        add(i, left, right);
    for (; i < end; ++i) {
        ramp.Advance(i);
        add(i, ramp.left, ramp.right);
    }
}

// Adds a run of count 16-bit frames as output frames i onwards; i moves past them.
template <int Channels>
void AddFrames(const uint8_t* frames, int32_t count, int32_t& i, MixGainRamp& ramp,
               int32_t* accumulator) {
    // The ramp counts output frames over the whole call, while frames points at this run's first
    // frame; o - first converts one to the other.
    const int32_t first = i;
    ForEachRampFrame(ramp, first, first + count,
                     [&](int32_t o, int32_t gainLeft, int32_t gainRight) {
                         const uint8_t* frame = frames + (o - first) * Channels * 2;
                         const int32_t left = LoadSample(frame);
                         const int32_t right = Channels == 2 ? LoadSample(frame + 2) : left;
                         // Stereo voices use the left gain for both channels.
                         const int32_t rightGain = Channels == 2 ? gainLeft : gainRight;
                         accumulator[2 * o] += (left * gainLeft) >> FixedShift;
                         accumulator[2 * o + 1] += (right * rightGain) >> FixedShift;
                     });
    i = first + count;
}

// Linear interpolation over frames that FetchFrames made contiguous. position is the start
// fraction, so output frame i reads at position + i * step: with fraction 0 and a step of 1.5,
// frame 1 lies halfway between scratch frames 1 and 2. The right-hand neighbour is read even when
// the fraction is 0, so one frame past the last position must exist.
template <int Channels>
void AddInterpolated(const int16_t* scratch, int32_t position, int32_t step, int32_t count,
                     MixGainRamp& ramp, int32_t* accumulator) {
    ForEachRampFrame(ramp, 0, count, [&](int32_t i, int32_t gainLeft, int32_t gainRight) {
        const int32_t at = position + i * step;
        const int16_t* s = scratch + (at >> FixedShift) * Channels;
        const int32_t f = at & FixedFractionMask;
        const int32_t left = s[0] + ((f * (s[Channels] - s[0])) >> FixedShift);
        int32_t right = left;
        int32_t rightGain = gainRight;
        if (Channels == 2) {
            right = s[1] + ((f * (s[Channels + 1] - s[1])) >> FixedShift);
            rightGain = gainLeft;
        }
        accumulator[2 * i] += (left * gainLeft) >> FixedShift;
        accumulator[2 * i + 1] += (right * rightGain) >> FixedShift;
    });
}
} // namespace

// Counts the unplayed frames from the read slot onwards, capped at frames. For 256 frames, slots
// holding 100 and 80 before a free one give 180, and 100 and 200 give 256. The result is -1 when
// the ring has no slots, or when no slot is free and their sum still falls short; StartRamp then
// plans no fade.
int32_t SonraMixingSource::AvailableFrames(int32_t frames) const {
    if (bufferCount <= 0) return -1;
    int32_t index = readIndex;
    int32_t sum = 0;
    for (int32_t k = 0; k < bufferCount; ++k, index = Next(index)) {
        const Slot& slot = slots[size_t(index)];
        if (slot.free) return sum;
        sum += SlotFrames(slot) - slot.position;
        if (sum >= frames) return frames;
    }
    return -1;
}

// Copies up to bytes from the ring and moves the play position by advance, in fixed-point frames.
// The two differ: the copy reads ahead for interpolation, and frames beyond the new position stay
// queued for the next call. Returns the bytes copied, fewer than asked when the data ends; moved
// receives the whole source frames consumed.
int32_t SonraMixingSource::FetchFrames(uint8_t* destination, int32_t bytes, int64_t advance,
                                       int64_t* moved) {
    *moved = 0;
    int32_t copied = 0;
    while (!slots[size_t(readIndex)].free) {
        Slot& slot = slots[size_t(readIndex)];
        const int32_t frames = SlotFrames(slot);
        // Clamped so that a position past the slot's data leaves 0 bytes to copy and not a
        // negative count.
        const int32_t start = std::min(slot.position * bytesPerFrame, slot.size);
        const int32_t left = slot.size - start;
        const int32_t wanted = bytes - copied;
        // The old fraction joins the advance before the split: position 10 with fraction 0.5 and
        // an advance of 1.75 gives position 12 and fraction 0.25. Dropping it would make the pitch
        // drift between calls.
        const int64_t total = int64_t(slot.fraction) + advance;
        const int64_t position = slot.position + (total >> FixedShift);
        slot.fraction = int32_t(total & FixedFractionMask);
        // wanted exceeds the remaining advance by the extra frames, so the new position still lies
        // inside this slot and the slot stays current.
        if (left > wanted) {
            std::memcpy(destination + copied, slot.data + start, size_t(wanted));
            *moved += position - slot.position;
            slot.position = int32_t(position);
            return bytes;
        }
        std::memcpy(destination + copied, slot.data + start, size_t(left));
        copied += left;
        // All of the slot's data is copied, but the play position has not left it, so the slot
        // stays queued and the next call reads its tail again.
        if (position < frames) {
            *moved += position - slot.position;
            slot.position = int32_t(position);
            const int32_t next = Next(readIndex);
            const Slot& following = slots[size_t(next)];
            if (following.free || next == readIndex) {
                // The data ends here.
                slot.free = true;
                readIndex = next;
            } else {
                // One frame is enough: the last output frame lies before the new position, so its
                // right-hand neighbour is at most the first frame of the following slot.
                const int32_t extra = std::min({bytesPerFrame, following.size, bytes - copied});
                std::memcpy(destination + copied, following.data, size_t(extra));
                copied += extra;
            }
            return copied;
        }
        *moved += frames - slot.position;
        // Carries what the slot could not absorb into the next one. A slot of 100 frames at
        // position 98 with an advance of 5.5 gives position 103: 2 frames count as moved and 3.5
        // carry over.
        advance = slot.fraction + ((position - frames) << FixedShift);
        slot.position = frames;
        slot.fraction = 0;
        slot.free = true;
        readIndex = Next(readIndex);
    }
    return copied;
}

// Plans the gains of one call: a ramp from the current gains to the targets, and a fade-out if the
// data runs out. With rampFrames 64, asked 256 and produced 180, the fade starts at frame 116;
// with produced 40 it starts at 0 and lasts 40 frames.
MixGainRamp SonraMixingSource::StartRamp(int32_t asked, int32_t available, int32_t produced,
                                         int32_t targetLeft, int32_t targetRight) {
    MixGainRamp ramp;
    if (available < 0) {
        // A start beyond the last frame means that no fade happens in this call.
        ramp.fadeStart = asked + 1;
    } else if (available < asked) {
        ramp.fadeStart = produced - rampFrames;
        ramp.fadeLength = rampFrames;
        if (ramp.fadeStart < 0) {
            ramp.fadeStart = 0;
            ramp.fadeLength = produced;
        }
    } else {
        ramp.fadeStart = asked + 1;
    }
    // The ramp must end where the fade begins, so a fade that starts at frame 30 shortens a
    // 64-frame ramp to 30.
    if (available >= 0)
        ramp.rampEnd = ramp.fadeStart < rampFrames ? ramp.fadeStart : std::min(asked, rampFrames);
    if (!rampStarted) {
        // The first mix plays at the target gains from its first frame.
        currentLeft = targetLeft;
        currentRight = targetRight;
        rampStarted = true;
    } else if (ramp.rampEnd > 0) {
        // Integer division truncates: a change of 1000 over 64 frames gives steps of 15, 960 in
        // all. FinishRamp stores the exact target, so the remainder does not build up over calls.
        ramp.stepLeft = (targetLeft - currentLeft) / ramp.rampEnd;
        ramp.stepRight = (targetRight - currentRight) / ramp.rampEnd;
    }
    ramp.left = currentLeft;
    ramp.right = currentRight;
    return ramp;
}

// Runs after the frames are mixed. The ramp worked on its own copy of the gains, so the members
// move here. After a fade they also take the targets, and data queued later starts at full target
// gain.
void SonraMixingSource::FinishRamp(const MixGainRamp& ramp, int32_t asked, int32_t available,
                                   int32_t targetLeft, int32_t targetRight) {
    const bool fadeDue = available >= 0 && available < asked;
    if (ramp.stepLeft != 0 || ramp.stepRight != 0 || fadeDue) {
        currentLeft = targetLeft;
        currentRight = targetRight;
    }
}

void SonraMixingSource::MixDirect(int32_t* accumulator, int32_t frames, int32_t targetLeft,
                                  int32_t targetRight) {
    Slot& first = slots[size_t(readIndex)];
    // Must come before AvailableFrames, which would otherwise count the frame that is skipped
    // here.
    if (first.fraction != 0) {
        // Left over from resampling: the interpolation had already moved into the next frame.
        first.position += 1;
        first.fraction = 0;
    }
    const int32_t available = AvailableFrames(frames);
    const int32_t produced = available >= 0 && available < frames ? available : frames;
    MixGainRamp ramp = StartRamp(frames, available, produced, targetLeft, targetRight);
    int32_t i = 0;
    while (i < produced) {
        Slot& slot = slots[size_t(readIndex)];
        if (slot.free) break;
        const int32_t count = std::min(SlotFrames(slot) - slot.position, produced - i);
        // A position at or past the slot's end gives a count of 0 or less; nothing is mixed and
        // the slot is released below.
        if (count > 0) {
            const uint8_t* data = slot.data + slot.position * bytesPerFrame;
            if (format.channels == 2)
                AddFrames<2>(data, count, i, ramp, accumulator);
            else
                AddFrames<1>(data, count, i, ramp, accumulator);
            slot.position += count;
        }
        if (slot.position >= SlotFrames(slot)) {
            slot.free = true;
            readIndex = Next(readIndex);
        }
    }
    // Uses i and not produced, because the walk may have stopped early at a free slot.
    bytesPlayed += int64_t(i) * bytesPerFrame;
    FinishRamp(ramp, frames, available, targetLeft, targetRight);
}

void SonraMixingSource::MixResampled(int32_t* accumulator, int32_t frames, int32_t targetLeft,
                                     int32_t targetRight, MixBuffers& buffers) {
    // For 256 frames at a step of 1.5 the advance is 384 frames, so 387 are fetched and the
    // scratch block holds 388.
    const int64_t advance = int64_t(frames) * step;
    const int32_t scratchFrames = int32_t(advance >> FixedShift) + FetchExtraFrames;
    // One frame more than the fetch fills: the last interpolation may look one frame past it.
    auto* scratch =
        static_cast<uint8_t*>(buffers.Scratch(size_t(scratchFrames + 1) * ScratchBytesPerFrame));
    if (!scratch) {
        // Mix returns early unless the state is SourcePlaying, so the source stays silent from
        // here on while this state lasts; the ring has not been touched.
        state = SourceError;
        return;
    }
    // Read before FetchFrames, which overwrites the fraction with the one for the next call.
    const int32_t startFraction = slots[size_t(readIndex)].fraction;
    const int32_t wanted = scratchFrames * bytesPerFrame;
    int64_t moved = 0;
    const int32_t copied = FetchFrames(scratch, wanted, advance, &moved);
    // Clears the unfilled tail, so interpolation past the end of the data runs towards silence and
    // not into old scratch contents.
    std::memset(scratch + copied, 0, size_t((scratchFrames + 1) * bytesPerFrame - copied));
    const int32_t fetched = copied / bytesPerFrame;
    // Source frames turned into output frames: 300 fetched at a step of 1.5 last for 200. When
    // that is less than asked, one frame fewer is produced, and the max keeps an empty fetch at 0.
    const int32_t available = int32_t(int64_t(fetched) * FixedOne / step);
    const int32_t produced = available < frames ? std::max(available - 1, 0) : frames;
    MixGainRamp ramp = StartRamp(frames, available, produced, targetLeft, targetRight);
    const auto* samples = reinterpret_cast<const int16_t*>(scratch);
    if (format.channels == 2)
        AddInterpolated<2>(samples, startFraction, step, produced, ramp, accumulator);
    else
        AddInterpolated<1>(samples, startFraction, step, produced, ramp, accumulator);
    // Counts source frames consumed, which differs from the number of output frames at any step
    // other than 1.
    bytesPlayed += moved * bytesPerFrame;
    FinishRamp(ramp, frames, available, targetLeft, targetRight);
}

// Adds this source to the interleaved left and right sums. The mutex is held for the whole call,
// so TrimQueued cannot shrink or free a slot while its data is being read.
void SonraMixingSource::Mix(int32_t* accumulator, int32_t frames, MixBuffers& buffers) {
    SonraMutexLock lock(mutex);
    if (state != SourcePlaying || slots.empty() || slots[size_t(readIndex)].free || frames <= 0)
        return;
    if (currentPitch != targetPitch) {
        // Moves one pitchStep per call and snaps when less than a step remains: from 100 to 130 in
        // steps of 20 it goes 120, then 130. The step is added as it stands, so it must carry the
        // sign of the change.
        if (std::abs(targetPitch - currentPitch) < std::abs(pitchStep))
            currentPitch = targetPitch;
        else
            currentPitch += pitchStep;
    }
    const bool mono = format.channels == 1;
    dopplerFactor = mono ? DopplerFactor(params3D, buffers.state) : FixedOne;
    const int64_t pitched = (int64_t(rateRatio) * currentPitch) >> FixedShift;
    step = int32_t((int64_t(dopplerFactor) * pitched) >> FixedShift);
    // MixResampled divides by step, so a ratio that rounds down to 0 becomes the smallest positive
    // step.
    if (step == 0) step = 1;
    // 8-bit and multichannel data stay silent.
    if (format.bitsPerSample != 16 || (format.channels != 1 && format.channels != 2)) return;
    // Stereo data keeps this one gain on both sides, which is why the stereo loops can use the
    // left gain alone. Mono data is scaled by distance and cone first and then split by the pan.
    int32_t targetLeft = gain;
    int32_t targetRight = gain;
    if (mono) {
        const int32_t distance = (gain * DistanceGain(params3D, buffers.state)) >> FixedShift;
        const int32_t total = (distance * ConeGain(params3D, buffers.state)) >> FixedShift;
        const PanPair pan = PanGains(params3D, buffers.state);
        targetLeft = (pan.left * total) >> FixedShift;
        targetRight = (pan.right * total) >> FixedShift;
    }
    // At a ratio of exactly 1 the frames need no interpolation and are mixed straight from the
    // slots, without scratch memory.
    if (step == FixedOne)
        MixDirect(accumulator, frames, targetLeft, targetRight);
    else
        MixResampled(accumulator, frames, targetLeft, targetRight, buffers);
}
