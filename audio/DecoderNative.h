#pragma once
// Decoder type 4: native interactive-music files (.snx). The first cursor that parses the file
// fills the decoder's tables, which every later cursor shares read-only; each cursor plays its
// own copy of the playlists, so several emitters play one file independently. The game names a
// music state; the cursor's next Decode switches to it.
#include "audio/DecoderInterface.h"
#include "audio/NativeMusicFile.h"
#include "audio/NativeStateCursor.h"
#include "audio/NativeStateSnapshot.h"
#include "audio/SonraMutex.h"

#include <memory>

class NativeSubDecoder;

class DecoderNative : public DecoderInterface {
public:
    DecoderCursorInterface* CreateCursor(StreamCursorInterface* streamCursor) override;
    int32_t GetDecoderType() const override { return NativeDecoderType; }

    // Parses until one parse succeeds; a failed parse leaves the next cursor to try again.
    bool EnsureParsed(StreamCursorInterface* streamCursor);
    const NativeMusicFile& GetFile() const { return file; }

private:
    NativeMusicFile file;
    bool parseNeeded = true;
};

class DecoderNativeCursor : public DecoderCursorInterface, public NativeStateCursor {
public:
    DecoderNativeCursor(DecoderNative* decoder, StreamCursorInterface* streamCursor);
    ~DecoderNativeCursor() override;

    // The music as 16-bit interleaved PCM; the first call starts the requested state, or state 0.
    int32_t Decode(void* buffer, int32_t bytes) override;
    // False once the music has come to its end.
    bool HasData() override;
    // Starts the music again from the beginning; queued requests are dropped.
    void Reset() override;
    // How far Rewind can go back without crossing an applied state request.
    int32_t GetRewindableBytes() override;
    // Moves the output back by bytes, from the newer snapshot that lies before that point.
    void Rewind(int32_t bytes) override;
    // The music cannot seek: 0, and nothing changes.
    int32_t Seek(int32_t frame) override;
    // The music has no loop of its own.
    void SetLoop(bool on) override;

    // Queues the named state (exact bytes); an unknown name is ignored. Any thread may call it.
    void SetInteractiveMusicState(const char* name) override;

    // For tests and benchmarks; null in the empty format.
    const NativeSubDecoder* GetPlayer() const { return player.get(); }

private:
    // The newest request, dropping older ones; -1 when none is queued.
    int32_t TakeRequest();
    void SaveSnapshot();

    const NativeMusicFile* file = nullptr;
    PlaylistSet playlists;
    std::unique_ptr<NativeSubDecoder> player;
    NativeStateSnapshot older;
    NativeStateSnapshot newer;
    int64_t bytesSinceOlder = 0;
    int64_t bytesSinceNewer = 0;
    int64_t bytesSinceRequest = 0;
    int64_t snapshotInterval = 0;
    int32_t decodeCalls = 0;
    SonraMutex requestMutex;
    int32_t pendingState = -1;
};

// The type-4 factory; it takes no argument.
DecoderInterface* CreateDecoderNative(const void* unused);
