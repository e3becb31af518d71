#pragma once
// What a texture file holds, as its container header gives it, and the plan of its uploads:
// every level of every face with its offset and byte count, all checked against the file's
// size before anything reaches OpenGL.
#include <GLES2/gl2.h>

#include <cstdint>
#include <vector>

enum class TextureContainer : uint8_t { None, Dds, Atc, Pvr };

struct TextureHeader {
    TextureContainer container = TextureContainer::None;
    uint32_t width = 0;    // top level
    uint32_t height = 0;   // top level
    uint32_t mipCount = 0; // as the file stores it
    bool hasMips = false;
    bool cube = false;
    bool hasAlpha = false;
    GLenum internalFormat = 0; // DDS and ATC; PVR takes it from the pixel format
    uint32_t blockBytes = 0;   // bytes of one 4x4 block (DDS and ATC)
    uint32_t depth = 0;        // DDS
    uint32_t pvrFlags = 0;
    uint32_t pvrDataSize = 0;
    uint32_t pvrBitCount = 0;
    uint32_t pvrSurfaces = 0;
};

struct TextureLevel {
    GLenum target = GL_TEXTURE_2D; // the 2D target or a cube face
    int32_t level = 0;
    uint32_t surface = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t offset = 0; // of the level's bytes in the file
    uint32_t size = 0;   // bytes handed to OpenGL
    uint32_t memory = 0; // bytes counted into the texture's memory size
};

struct TextureLayout {
    GLenum bindTarget = GL_TEXTURE_2D;
    GLenum internalFormat = 0;
    GLenum format = 0; // raw formats
    GLenum type = 0;   // raw formats
    bool compressed = true;
    // On an upload error the rest of the surface is skipped and the next is tried (PVR); the
    // other containers stop.
    bool perSurface = false;
    std::vector<TextureLevel> levels;
};

// The most levels a 32-bit size can halve into, plus the top level.
constexpr uint32_t MaxTextureLevels = 33;
