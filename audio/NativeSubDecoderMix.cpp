// The player's block loop: the scheduled switch, each layer's passes and the fixed-point mix of
// the layers in the shared accumulator.
#include "audio/NativeMixAccumulator.h"
#include "audio/NativeSubDecoder.h"

#include <algorithm>
#include <cstring>

namespace {
// Passes in a row that yield no frame before a layer is taken as finished (cues out of order).
constexpr int32_t MaxEmptyPasses = 8;
// The gain is applied in two shifts of 15 bits to stay within 32-bit products. A gain of 1 << 29
// gives factor 16384, and a sample of 1000 becomes 1000 * 16384 >> 15 = 500.
constexpr int GainHalfBits = 15;

int32_t Clamp16(int32_t value) {
    return std::clamp<int32_t>(value, INT16_MIN, INT16_MAX);
}

// Adds frames [from, to) at full level.
void AddFull(const int16_t* src, int32_t* acc, int32_t from, int32_t to, int32_t channels) {
    if (!acc) return;
    for (int32_t i = from * channels; i < to * channels; ++i) acc[i] += src[i];
}

// Moves the layer's delay and fade on by frames frames, adding its samples into acc when given.
void ApplyLayerGain(PlaybackLayer& layer, const int16_t* src, int32_t frames, int32_t* acc,
                    int32_t channels) {
    // First frame of the block the fade touches. With delay 100, 256 frames and 480 fade frames
    // left, the fade covers frames 100 to 255 and 324 remain for later blocks.
    int32_t at = std::min(std::max(layer.delay, 0), frames);
    layer.delay = std::max(0, layer.delay - frames);
    // A layer fading in is silent while it waits; one fading out still sounds in full.
    if (layer.gainStep < 0) AddFull(src, acc, 0, at, channels);
    if (layer.fadeFramesLeft > 0) {
        const int32_t remaining = frames - at;
        const int32_t count = std::min(remaining, layer.fadeFramesLeft);
        // The flush layer reaches silence by the end of its only block.
        if (remaining > 0 && remaining < layer.fadeFramesLeft && layer.role == FlushLayerRole)
            layer.gainStep = -layer.gain / remaining;
        for (int32_t frame = at; frame < at + count; ++frame) {
            const int32_t factor = std::max(layer.gain, 0) >> GainHalfBits;
            if (acc) {
                for (int32_t c = 0; c < channels; ++c) {
                    const int32_t i = frame * channels + c;
                    acc[i] += (src[i] * factor) >> GainHalfBits;
                }
            }
            layer.gain += layer.gainStep;
        }
        layer.fadeFramesLeft = std::max(0, layer.fadeFramesLeft - count);
        at += count;
    }
    // A finished fade-out ends the layer and drops the rest of the block; after a fade-in, or
    // without a fade, the rest is added at full level.
    if (layer.fadeFramesLeft == 0) {
        const bool fadedOut = layer.gainStep < 0;
        layer.ClearFade();
        if (fadedOut)
            layer.state = LayerFinished;
        else
            AddFull(src, acc, at, frames, channels);
    }
}
} // namespace

int32_t NativeSubDecoder::Decode(void* buffer, int32_t bytes) {
    if (frameSize <= 0 || !buffer || bytes < frameSize) return 0;
    return Run(static_cast<int16_t*>(buffer), bytes / frameSize) * frameSize;
}

int32_t NativeSubDecoder::Skip(int32_t bytes) {
    if (frameSize <= 0 || bytes < frameSize) return 0;
    // The same path with no output, so switches, passes and fades move on as they do in Decode.
    return Run(nullptr, bytes / frameSize) * frameSize;
}

int32_t NativeSubDecoder::Run(int16_t* out, int32_t frames) {
    // The switch falls inside this block. With switch frame 1000, position 900 and 256 frames, the
    // lead-in is 100: the new main layer stays silent for 100 frames while the old one plays up to
    // the switch.
    if (state.switchFrame >= 0 &&
        int64_t(state.switchFrame) <= int64_t(state.main.framePosition) + frames) {
        state.leadIn = state.switchFrame - state.main.framePosition;
        AdvanceSegment();
    }
    const bool others = state.flush.IsSounding() || state.outgoing.IsSounding();
    const bool mainFading = state.main.fadeFramesLeft > 0 || state.main.delay > 0;
    int32_t written = 0;
    // A lone main layer without a fade skips the accumulator and is written straight to out.
    if (others || (state.main.IsSounding() && mainFading))
        written = Mix(out, frames);
    else if (state.main.IsSounding())
        written = RunLayer(out, frames, state.main);
    ReleaseFinishedLayers();
    return written;
}

int32_t NativeSubDecoder::Mix(int16_t* out, int32_t frames) {
    const int32_t channels = format.channels;
    int32_t* acc = nullptr;
    if (out) {
        acc = NativeMixAccumulator(size_t(frames) * size_t(channels));
        if (!acc) {
            // Without an accumulator nothing can be mixed, so playback ends here instead of
            // returning 0 again on each call.
            state.flush.state = state.outgoing.state = state.main.state = LayerFinished;
            ReleaseFinishedLayers();
            return 0;
        }
        std::memset(acc, 0, size_t(frames) * size_t(channels) * sizeof(int32_t));
    }
    int32_t most = 0;
    // Main runs last, since the end of its passes can call AdvanceSegment, which moves layers
    // between the places. Run earlier, a segment just handed to outgoing would be played a second
    // time in this block. Meanwhile out serves as scratch space for each layer until the sum
    // replaces it.
    for (PlaybackLayer* layer : {&state.flush, &state.outgoing, &state.main}) {
        if (!layer->IsSounding()) continue;
        const int32_t count = RunLayer(out, frames, *layer);
        ApplyLayerGain(*layer, out, count, acc, channels);
        most = std::max(most, count);
    }
    if (out)
        for (int32_t i = 0; i < most * channels; ++i) out[i] = int16_t(Clamp16(acc[i]));
    return most;
}

int32_t NativeSubDecoder::RunLayer(int16_t* out, int32_t frames, PlaybackLayer& layer) {
    int32_t written = 0;
    if (&layer == &state.main && state.leadIn > 0) {
        written = std::min(state.leadIn, frames);
        if (out) std::memset(out, 0, size_t(written) * size_t(frameSize));
        state.leadIn = 0;
    }
    int32_t emptyPasses = 0;
    while (layer.IsSounding()) {
        // Tested before the block counts as full, so a pass ending exactly with the block is wound
        // up now and not one block later.
        if (layer.framePosition > layer.endFrame) {
            if (!EndOfPass(layer)) break;
            if (++emptyPasses > MaxEmptyPasses) layer.state = LayerFinished;
            continue;
        }
        if (written >= frames) break;
        // endFrame is itself played: from 95900 to 96000 there are 101 frames.
        const int32_t wanted = int32_t(
            std::min<int64_t>(frames - written, int64_t(layer.endFrame) - layer.framePosition + 1));
        const int32_t got =
            out ? ReadFrames(layer, out + size_t(written) * size_t(format.channels), wanted)
                : std::max(0, std::min(wanted, SegmentLength(layer.segment) - layer.framePosition));
        // A layer without data has to finish, or this loop would not end.
        if (got <= 0) {
            layer.state = LayerFinished;
            break;
        }
        written += got;
        layer.framePosition += got;
        layer.bytePosition = FrameToByte(layer.framePosition);
        emptyPasses = 0;
    }
    // Flush gets a single block. Its samples are still mixed, because layers are released only at
    // the end of Run.
    if (layer.role == FlushLayerRole) layer.state = LayerFinished;
    return written;
}

bool NativeSubDecoder::EndOfPass(PlaybackLayer& layer) {
    const size_t entryCueIndex = 1;
    // Only the first pass includes the pre-roll; repeats start at the entry cue. A loopCount of 3
    // counts loopsLeft down 3, 2, 1, 0 and so gives three passes.
    if (layer.loopCount >= 2 && layer.loopsLeft == layer.loopCount)
        layer.startFrame = Cue(layer.segment, entryCueIndex);
    // A negative count plays without end.
    if (layer.loopsLeft > 0) --layer.loopsLeft;
    if (layer.loopsLeft == 0) {
        // Extended before AdvanceSegment, so that the copy made for the outgoing layer already has
        // the longer end.
        if (layer.tail) layer.endFrame = LastCue(layer.segment);
        // The layer argument is state.main itself, so after AdvanceSegment it may describe the new
        // segment, and RunLayer fills the rest of the block from that one without a gap.
        if (&layer == &state.main && layer.state == LayerPlaying) {
            const uint32_t starts = mainStarts;
            AdvanceSegment();
            // A new segment took the main place where it was meant to start.
            if (mainStarts != starts) return state.main.IsSounding();
        }
    }
    if (layer.state == LayerPlaying && layer.loopsLeft != 0) {
        if (layer.startFrame > SegmentLength(layer.segment)) {
            layer.state = LayerFinished;
            return false;
        }
        layer.framePosition = layer.startFrame;
        layer.bytePosition = FrameToByte(layer.framePosition);
        return true;
    }
    // A tail leaves frames to play: with exit cue 96000 and last cue 98000 the layer goes on from
    // 96001. Without one it ends here.
    if (layer.framePosition > layer.endFrame) {
        layer.state = LayerFinished;
        return false;
    }
    return true;
}

void NativeSubDecoder::ReleaseFinishedLayers() {
    for (PlaybackLayer* layer : {&state.flush, &state.outgoing, &state.main})
        if (layer->state == LayerDropped || layer->state == LayerFinished) ReleaseLayer(*layer);
}
