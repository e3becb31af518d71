/*
 * Plays interactive music through a native sub-decoder and lets the output be moved back a short
 * way. Requests for a state arrive from SetInteractiveMusicState, wait in pendingState under a
 * mutex, and are applied by the next Decode before it produces output. Decode also saves the
 * player's state at intervals into two snapshots, older and newer, and counts the bytes written
 * since each and since the last request. GetRewindableBytes and Rewind rely on those counters, and
 * Rewind restores a snapshot and skips forward to the wanted point.
 */
#include "audio/DecoderNative.h"

#include "audio/NativeMusicParser.h"
#include "audio/NativeSubDecoders.h"
#include "audio/SonraLog.h"

#include <algorithm>
#include <limits>
#include <string>

namespace {
constexpr int NoSubDecoderLine = 256;
constexpr int DecodeLine = 324;
constexpr int SeekLine = 906;
constexpr int SetLoopLine = 967;
constexpr int32_t FirstState = 0;
// One second of output: channels x rate x 2 bytes.
constexpr float SnapshotSecondsFactor = 0.002f;
constexpr int64_t SnapshotScale = 1000;

int32_t ClampBytes(int64_t bytes) {
    return int32_t(std::clamp<int64_t>(bytes, 0, std::numeric_limits<int32_t>::max()));
}
} // namespace

bool DecoderNative::EnsureParsed(StreamCursorInterface* streamCursor) {
    if (!parseNeeded) return true;
    if (!streamCursor || !ParseNativeMusicFile(*streamCursor, file)) return false;
    parseNeeded = false;
    return true;
}

DecoderCursorInterface* DecoderNative::CreateCursor(StreamCursorInterface* streamCursor) {
    return new DecoderNativeCursor(this, streamCursor);
}

DecoderNativeCursor::DecoderNativeCursor(DecoderNative* decoder,
                                         StreamCursorInterface* streamCursor)
    : DecoderCursorInterface(decoder, streamCursor) {
    if (!decoder->EnsureParsed(streamCursor)) return;
    // Points into the decoder, which must therefore outlive the cursor.
    file = &decoder->GetFile();
    playlists = file->playlists;
    if (!playlists.IsOk()) return;
    player = MakeNativeSubDecoder(streamCursor, *file, playlists);
    if (!player) {
        SonraAssertFailed("DecoderNativeCursor", NoSubDecoderLine,
                          "Could not initialize Sonra native subdecoder\n");
        return;
    }
    older.playlists = playlists;
    newer.playlists = playlists;
    // The player exists here but channels is still 0, which is enough to make Decode return 0 and
    // HasData false.
    if (!older.playlists.IsOk() || !newer.playlists.IsOk()) return;
    const NativeAudioFormat& format = player->GetFormat();
    if (format.channels <= 0 || format.sampleRate == 0) return;
    params = {format.channels, int32_t(std::min<uint32_t>(format.sampleRate, INT32_MAX)),
              format.bitsPerSample, 0};
    // 2 channels at 48000 Hz give 96000000 after scaling, and 0.002 of that is about 192000 bytes.
    snapshotInterval = int64_t(float(int64_t(format.channels) * format.sampleRate * SnapshotScale) *
                               SnapshotSecondsFactor);
}

DecoderNativeCursor::~DecoderNativeCursor() = default;

// Reading and clearing happen under one lock, so a request queued in between cannot be lost.
int32_t DecoderNativeCursor::TakeRequest() {
    SonraMutexLock lock(requestMutex);
    const int32_t request = pendingState;
    pendingState = -1;
    return request;
}

void DecoderNativeCursor::SetInteractiveMusicState(const char* name) {
    if (!name || !file) return;
    const auto found = file->stateNames.find(std::string(name));
    if (found == file->stateNames.end()) return;
    SonraMutexLock lock(requestMutex);
    // Only the newest request counts: older ones are dropped when it is taken.
    pendingState = found->second;
}

void DecoderNativeCursor::SaveSnapshot() {
    // The swap turns the newer snapshot into the older and reuses the oldest one's storage for the
    // save. The counters shift in the same way: 192000 bytes since newer becomes the count since
    // older.
    std::swap(older, newer);
    player->SaveState(newer);
    bytesSinceOlder = bytesSinceNewer;
    bytesSinceNewer = 0;
}

int32_t DecoderNativeCursor::Decode(void* buffer, int32_t bytes) {
    if (!player) {
        SonraAssertFailed("Decode", DecodeLine, "Not Sonra native subdecoder, cannot decode\n\n");
        return 0;
    }
    if (params.channels <= 0 || !buffer || bytes <= 0) return 0;
    // The snapshot is taken before any request is applied, so it holds the music as it was before
    // the switch.
    if (decodeCalls == 1 || bytes + bytesSinceNewer > snapshotInterval) SaveSnapshot();
    const int32_t request = TakeRequest();
    if (request >= 0) {
        player->SetState(request);
        bytesSinceRequest = 0;
    } else if (decodeCalls == 0) {
        player->SetState(FirstState);
    }
    const int32_t written = player->Decode(buffer, bytes);
    // The first call's output is left out, so nothing is rewindable after it.
    if (decodeCalls != 0) {
        bytesSinceOlder += written;
        bytesSinceNewer += written;
        bytesSinceRequest += written;
    }
    // Stops at the maximum: overflow is undefined for a signed count, and the values 0 and 1 have
    // special meaning above.
    if (decodeCalls < std::numeric_limits<int32_t>::max()) ++decodeCalls;
    return written;
}

bool DecoderNativeCursor::HasData() {
    return player && params.channels > 0 && player->IsPlaying();
}

void DecoderNativeCursor::Reset() {
    if (!player) return;
    player->Reset();
    decodeCalls = 0;
    bytesSinceOlder = bytesSinceNewer = bytesSinceRequest = 0;
    SonraMutexLock lock(requestMutex);
    pendingState = -1;
}

int32_t DecoderNativeCursor::GetRewindableBytes() {
    // A request applied after the newer snapshot blocks rewinding. With the snapshots 300 and 100
    // bytes back, a request 40 back gives 0, 150 back gives 100 and 350 back gives 300.
    if (bytesSinceNewer > bytesSinceRequest) return 0;
    return ClampBytes(bytesSinceRequest >= bytesSinceOlder ? bytesSinceOlder : bytesSinceNewer);
}

// After the rewind the counters measure from the new output position, so that a later rewind
// lands where it should; rewinding from the older snapshot drops the newer one, which lies
// past that position.
void DecoderNativeCursor::Rewind(int32_t bytes) {
    if (!player || params.channels <= 0 || bytes < 0) return;
    if (bytes <= bytesSinceNewer) {
        player->RestoreState(newer);
        if (bytesSinceNewer - bytes > 0) player->Skip(ClampBytes(bytesSinceNewer - bytes));
        bytesSinceNewer -= bytes;
        bytesSinceOlder -= bytes;
    } else if (bytes <= bytesSinceOlder) {
        player->RestoreState(older);
        if (bytesSinceOlder - bytes > 0) player->Skip(ClampBytes(bytesSinceOlder - bytes));
        // The restored snapshot becomes the newer one. Equal counters keep the dropped one from
        // being chosen, since the first branch then takes each rewind in range, until the next
        // save overwrites it.
        std::swap(older, newer);
        bytesSinceNewer = bytesSinceOlder = bytesSinceOlder - bytes;
    } else {
        return;
    }
    bytesSinceRequest = std::max<int64_t>(0, bytesSinceRequest - bytes);
}

int32_t DecoderNativeCursor::Seek(int32_t) {
    if (!player) {
        SonraAssertFailed("Seek", SeekLine, "Not Sonra native subdecoder, cannot Seek\n\n");
        return -1;
    }
    return 0;
}

void DecoderNativeCursor::SetLoop(bool) {
    if (!player)
        SonraAssertFailed("SetLoop", SetLoopLine,
                          "Not Sonra native subdecoder, cannot SetLoop\n\n");
}

DecoderInterface* CreateDecoderNative(const void*) {
    return new DecoderNative();
}
