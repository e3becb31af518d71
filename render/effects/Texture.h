#pragma once
// The OpenGL ES 2.0 texture. Its data comes from a DDS, ATC or PVR file (the containers are
// tried in that order), or it is an empty colour or depth texture that a render target draws
// into. Binds go through the GPU state cache, and sampler settings reach OpenGL only when they
// differ from those last sent for this texture.
#include "render/effects/TextureBase.h"
#include "render/effects/TextureLayout.h"

#include <GLES2/gl2.h>

#include <atomic>

class DataReader;

class Texture : public TextureBase {
public:
    Texture() = default;
    // Unloads.
    ~Texture() override;

    // Reads only the container header and keeps the stream; false when no container is
    // recognised.
    bool SetStream(Stream* source) override;
    // Reads the whole file and uploads every level: the OpenGL name, 0 after a failed upload
    // (the texture then counts as loaded with no data and is not tried again), -1 when the file
    // cannot be used (nothing uploaded).
    int32_t Load() override;
    // Frees the GPU data; the header and the stream stay for a later Load. A name made in a
    // context that is gone is dropped without a delete call: it may name another object now.
    void Unload() override;
    uint32_t CreateRenderTexture(const PooledString& name, const std::string& format,
                                 const TextureSize& size) override;
    uint32_t CreateDepthTexture(const PooledString& name, const std::string& format,
                                const TextureSize& size) override;
    uint32_t GetMemorySize() const override { return memorySize; }
    void SwapContents(TextureBase* other) override;
    void PrepareWorkerUpload(uint32_t contextGeneration) override;
    // Loads first when not loaded, binds on the unit and sends the changed sampler settings.
    void Bind(int unit) override;

    GLuint GetGlName() const { return glName; }
    GLenum GetInternalFormat() const { return internalFormat; }
    // Bytes of every texture loaded from a file and not yet unloaded.
    static uint64_t TotalMemory() { return totalMemory.load(); }

private:
    // Reads the first header the file holds; None when there is none.
    static bool ReadAnyHeader(DataReader& reader, TextureHeader& header);
    void TakeHeader(const TextureHeader& header);
    // Binds on unit 0 through the state cache, for uploads outside a draw.
    void BindForUpload(GLenum target);
    // Sends every level; false when OpenGL reported an error.
    bool Upload(const TextureLayout& layout, const uint8_t* bytes, const TextureHeader& header);
    // The sampler state then counts as never sent, so the next Bind sends all of it.
    void ResetAppliedSampler();
    void SendSampler(GLenum target);
    uint32_t CreateEmpty(const PooledString& name, const TextureSize& size);
    void FinishEmpty();
    void ReleaseMemory();

    int32_t appliedWrapS = -1;
    int32_t appliedWrapT = -1;
    int32_t appliedFilter = -1;
    bool appliedMipmapping = false;
    GLuint glName = 0;
    uint32_t generation = 0; // of the context glName was made in
    uint32_t memorySize = 0;
    GLenum internalFormat = 0;
    // The texture unit 0 had before an upload or a create, to bind back afterwards.
    GLuint previousUnitZero = 0;
    bool previousUnitZeroCube = false;
    bool workerUpload = false; // never swapped: it belongs to the object, not the data

    // Loads on the worker add to it too.
    static inline std::atomic<uint64_t> totalMemory{0};
};

// The system renderer's texture factory; null without a system or renderer. The caller owns it.
TextureBase* RenderCreateTexture();
