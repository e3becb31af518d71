#include "render/driver/GeometryBuffer.h"

#include "engine/core/ByteBuffer.h"
#include "engine/core/Memory.h"
#include "render/driver/GLApi.h"
#include "render/driver/GpuStateCache.h"
#include "render/effects/CompiledProgram.h"
#include "render/effects/ShaderParameters.h"

#include <cstring>

uint64_t GeometryBuffer::memoryTotal = 0;

static const int kTangentSets = 4;
static const int kTexCoordSetLimit = 8; // mask bits 7..14

// Interleaved vertices are assembled here, reused from one Build to the next (renderer thread).
static ByteBuffer& AssemblyBuffer() {
    static ByteBuffer buffer;
    return buffer;
}

GeometryBuffer::GeometryBuffer(uint32_t texCoordSets, int32_t positions, int32_t normals,
                               int32_t colors, int32_t texCoords, int32_t indices) {
    positionsClient = positions;
    normalsClient = normals;
    colorsClient = colors;
    texCoordsClient = texCoords;
    indicesClient = indices;
    topology = kList;
    texCoordSetCount = texCoordSets;
    ResetLayout();
}

GeometryBuffer::~GeometryBuffer() {
    MemFree(ownPositions);
    MemFree(ownNormals);
    for (float* t : ownTangents) MemFree(t);
    if (!source) ReleaseBuffers();
}

void GeometryBuffer::ResetLayout() {
    positions = normals = nullptr;
    colors = nullptr;
    indices = nullptr;
    tangents.assign(kTangentSets, nullptr);
    ownTangents.assign(kTangentSets, nullptr);
    tangentOffsets.assign(kTangentSets, -1);
    texCoords.assign(texCoordSetCount, nullptr);
    texCoordOffsets.assign(texCoordSetCount, -1);
    positionOffset = normalOffset = colorOffset = -1;
    vertexBuffer = indexBuffer = 0;
    std::memset(changed, 0, sizeof changed);
}

void GeometryBuffer::ReleaseBuffers() {
    // Names made under a context that is gone are not this context's to delete.
    const bool live = generation == GpuStateCache::Generation();
    if (vertexBuffer) {
        if (live) {
            GLApi::DeleteBuffers(1, &vertexBuffer);
            GpuStateCache::ForgetBuffer(vertexBuffer);
        }
        memoryTotal -= vertexBytes;
        OnVideoMemoryFree(vertexBytes);
    }
    if (indexBuffer) {
        if (live) {
            GLApi::DeleteBuffers(1, &indexBuffer);
            GpuStateCache::ForgetBuffer(indexBuffer);
        }
        memoryTotal -= indexBytes;
        OnVideoMemoryFree(indexBytes);
    }
    vertexBuffer = indexBuffer = 0;
    vertexBytes = indexBytes = 0;
}

bool GeometryBuffer::ValidTexCoordSet(int set) const {
    return set >= 0 && set < kTexCoordSetLimit && static_cast<size_t>(set) < texCoords.size();
}

int32_t GeometryBuffer::TangentOffset(int set) const {
    return ValidTangentSet(set) ? tangentOffsets[set] : -1;
}

int32_t GeometryBuffer::TexCoordOffset(int set) const {
    return ValidTexCoordSet(set) ? texCoordOffsets[set] : -1;
}

void GeometryBuffer::SetPositions(const float* xyzw) {
    if (!HasGroup(0)) return;
    MemFree(ownPositions);
    ownPositions = nullptr;
    positions = xyzw;
}

const float* GeometryBuffer::GetPositions() const {
    if (!HasGroup(0)) return nullptr;
    if (positionsClient) return ownPositions ? ownPositions : positions;
    if (source) return source->GetPositions();
    return positions;
}

float* GeometryBuffer::LockPositions() {
    if (!HasGroup(0) || !positionsClient) return nullptr;
    if (positionsClient == 1 && !ownPositions) {
        ownPositions = static_cast<float*>(MemAlloc(size_t(vertexCount) * 16));
    }
    changed[0] = 1;
    return ownPositions;
}

void GeometryBuffer::SetNormals(const float* xyzw) {
    if (!HasGroup(1)) return;
    MemFree(ownNormals);
    ownNormals = nullptr;
    normals = xyzw;
}

const float* GeometryBuffer::GetNormals() const {
    if (!HasGroup(1)) return nullptr;
    if (normalsClient) return ownNormals ? ownNormals : normals;
    if (source) return source->GetNormals();
    return normals;
}

float* GeometryBuffer::LockNormals() {
    if (!HasGroup(1) || !normalsClient) return nullptr;
    if (normalsClient == 1 && !ownNormals) {
        ownNormals = static_cast<float*>(MemAlloc(size_t(vertexCount) * 16));
    }
    changed[1] = 1;
    return ownNormals;
}

void GeometryBuffer::SetTangents(const float* xyzw, int set) {
    if (!ValidTangentSet(set) || !HasGroup(2 + set)) return;
    MemFree(ownTangents[set]);
    ownTangents[set] = nullptr;
    tangents[set] = xyzw;
}

const float* GeometryBuffer::GetTangents(int set) const {
    if (!ValidTangentSet(set) || !HasGroup(2 + set)) return nullptr;
    if (normalsClient) return ownTangents[set] ? ownTangents[set] : tangents[set];
    if (source) return source->GetTangents(set);
    return tangents[set];
}

float* GeometryBuffer::LockTangents(int set) {
    if (!ValidTangentSet(set) || !HasGroup(2 + set) || !normalsClient) return nullptr;
    if (normalsClient == 1 && !ownTangents[set]) {
        ownTangents[set] = static_cast<float*>(MemAlloc(size_t(vertexCount) * 16));
    }
    changed[2] = 1;
    return ownTangents[set];
}

void GeometryBuffer::SetColors(const uint32_t* data) {
    if (HasGroup(6)) colors = data;
}

const uint32_t* GeometryBuffer::GetColors() const {
    if (!HasGroup(6)) return nullptr;
    if (source && !colorsClient) return source->GetColors();
    return colors;
}

void GeometryBuffer::SetTexCoords(int set, const float* uv) {
    if (ValidTexCoordSet(set) && HasGroup(7 + set)) texCoords[set] = uv;
}

const float* GeometryBuffer::GetTexCoords(int set) const {
    if (!ValidTexCoordSet(set) || !HasGroup(7 + set)) return nullptr;
    if (!source || texCoordsClient) return texCoords[set];
    return source->GetTexCoords(set);
}

const uint16_t* GeometryBuffer::GetIndices() const {
    if (source && !indicesClient) return source->GetIndices();
    return indices;
}

int GeometryBuffer::ClearChanged() {
    std::memset(changed, 0, sizeof changed);
    return 0;
}

// Truncated toward zero; components beyond unit length (or NaN) saturate instead of overflowing.
static int16_t ToShort(float component) {
    const float v = component * 32767.0f;
    if (!(v > -32768.0f)) return v < 0.0f ? int16_t(-32768) : int16_t(0);
    if (v > 32767.0f) return 32767;
    return static_cast<int16_t>(v);
}

void GeometryBuffer::PackNormal(int16_t out[4], const float* in) {
    out[0] = ToShort(in[0]);
    out[1] = ToShort(in[1]);
    out[2] = ToShort(in[2]);
    out[3] = 0;
}

static void PackNormalAt(uint8_t* out, const float* in) {
    int16_t packed[4];
    GeometryBuffer::PackNormal(packed, in);
    std::memcpy(out, packed, sizeof packed);
}

int GeometryBuffer::Build() {
    if (source) {
        const GeometryBuffer* from = static_cast<const GeometryBuffer*>(source);
        vertexBuffer = from->vertexBuffer;
        positionOffset = from->positionOffset;
        normalOffset = from->normalOffset;
        tangentOffsets = from->tangentOffsets;
        colorOffset = from->colorOffset;
        texCoordOffsets = from->texCoordOffsets;
        texCoordOffsets.resize(texCoords.size(), -1);
        indexBuffer = from->indexBuffer;
        stride = from->stride;
        return ClearChanged();
    }

    // Built again (after a lost context, or new data): the old objects go first.
    ReleaseBuffers();
    generation = GpuStateCache::Generation();
    positionOffset = normalOffset = colorOffset = -1;
    tangentOffsets.assign(kTangentSets, -1);
    texCoordOffsets.assign(texCoords.size(), -1);

    if (!positionsClient || !normalsClient || !colorsClient || !texCoordsClient) {
        GLApi::GenBuffers(1, &vertexBuffer);
        GpuStateCache::BindArrayBuffer(vertexBuffer);

        const float* pos = positionsClient ? nullptr : GetPositions();
        const float* nrm = normalsClient ? nullptr : GetNormals();
        const float* tan[kTangentSets] = {};
        for (int s = 0; s < kTangentSets; ++s) tan[s] = normalsClient ? nullptr : GetTangents(s);
        const uint32_t* col = colorsClient ? nullptr : GetColors();
        std::vector<const float*> uv(texCoords.size(), nullptr);
        for (size_t s = 0; s < uv.size(); ++s) {
            uv[s] = texCoordsClient ? nullptr : GetTexCoords(static_cast<int>(s));
        }

        stride = 0;
        if (pos) stride += 16;
        if (nrm) stride += 8;
        for (const float* t : tan) stride += t ? 8 : 0;
        if (col) stride += 4;
        for (const float* t : uv) stride += t ? 8 : 0;

        const size_t bytes = size_t(stride) * vertexCount;
        ByteBuffer& scratch = AssemblyBuffer();
        if (scratch.Capacity() < bytes) scratch.Reserve(static_cast<uint32_t>(bytes), false);
        uint8_t* data = scratch.Data();

        uint32_t offset = 0;
        if (pos) {
            positionOffset = 0;
            for (uint32_t v = 0; v < vertexCount; ++v) {
                std::memcpy(data + size_t(v) * stride, pos + size_t(v) * 4, 16);
            }
            offset += 16;
        }
        if (nrm) {
            normalOffset = static_cast<int32_t>(offset);
            for (uint32_t v = 0; v < vertexCount; ++v) {
                PackNormalAt(data + size_t(v) * stride + offset, nrm + size_t(v) * 4);
            }
            offset += 8;
        }
        for (int s = 0; s < kTangentSets; ++s) {
            if (!tan[s]) continue;
            tangentOffsets[s] = static_cast<int32_t>(offset);
            for (uint32_t v = 0; v < vertexCount; ++v) {
                PackNormalAt(data + size_t(v) * stride + offset, tan[s] + size_t(v) * 4);
            }
            offset += 8;
        }
        if (col) {
            colorOffset = static_cast<int32_t>(offset);
            for (uint32_t v = 0; v < vertexCount; ++v) {
                std::memcpy(data + size_t(v) * stride + offset, col + v, 4);
            }
            offset += 4;
        }
        for (size_t s = 0; s < uv.size(); ++s) {
            if (!uv[s]) continue;
            texCoordOffsets[s] = static_cast<int32_t>(offset);
            for (uint32_t v = 0; v < vertexCount; ++v) {
                std::memcpy(data + size_t(v) * stride + offset, uv[s] + size_t(v) * 2, 8);
            }
            offset += 8;
        }

        vertexBytes = static_cast<uint32_t>(bytes);
        OnVideoMemoryAlloc(vertexBytes);
        memoryTotal += vertexBytes;
        GLApi::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), data, GL_STATIC_DRAW);
    }

    const uint16_t* idx = GetIndices();
    if (idx && !indicesClient) {
        GLApi::GenBuffers(1, &indexBuffer);
        GpuStateCache::BindElementBuffer(indexBuffer);
        indexBytes = drawCount * 2;
        GLApi::BufferData(GL_ELEMENT_ARRAY_BUFFER, indexBytes, idx, GL_STATIC_DRAW);
        memoryTotal += indexBytes;
        OnVideoMemoryAlloc(indexBytes);
    }
    return ClearChanged();
}

// The vertex-buffer offset of a set, or of set 0 when that set has none.
static int32_t SetOrFirst(const std::vector<int32_t>& offsets, uint32_t set) {
    if (set < offsets.size() && offsets[set] >= 0) return offsets[set];
    if (!offsets.empty() && offsets[0] >= 0) return offsets[0];
    return -1;
}

void GeometryBuffer::BindAttributes(const ShaderParameters& pass, std::vector<int>& enabled,
                                    const CompiledProgram& program) {
    const size_t firstEnabled = enabled.size();
    auto locationOf = [&](const ShaderAttribute& a) -> GLint {
        if (!a.hasSlot || a.slot >= program.attributeSlots.size()) return -1;
        const AttributeSlot& slot = program.attributeSlots[a.slot];
        return slot.found ? slot.location : -1;
    };
    auto enable = [&](GLint location, GLint size, GLenum type, GLboolean normalised, GLsizei step,
                      const void* pointer) {
        GLApi::EnableVertexAttribArray(static_cast<GLuint>(location));
        GLApi::VertexAttribPointer(static_cast<GLuint>(location), size, type, normalised, step,
                                   pointer);
        enabled.push_back(location);
    };
    auto isEnabled = [&](GLint location) {
        for (size_t i = firstEnabled; i < enabled.size(); ++i) {
            if (enabled[i] == location) return true;
        }
        return false;
    };

    // Groups packed into the vertex buffer.
    uint32_t counted = 0;
    uint32_t bound = 0;
    if (vertexBuffer) {
        for (const ShaderAttribute& a : pass.attributes) {
            const GLint location = locationOf(a);
            if (location < 0) continue;
            ++counted;
            const uint32_t id = a.semantic;
            int32_t offset = -1;
            GLint size = 4;
            GLenum type = GL_FLOAT;
            GLboolean normalised = GL_FALSE;
            if (id == kAttribPositions) {
                if (!positionsClient) offset = positionOffset;
            } else if (id == kAttribNormals) {
                if (!normalsClient) offset = normalOffset;
                type = GL_SHORT;
                normalised = GL_TRUE;
            } else if (id >= kAttribTangents0 && id < kAttribColors) {
                if (!normalsClient) offset = SetOrFirst(tangentOffsets, id - kAttribTangents0);
                type = GL_SHORT;
                normalised = GL_TRUE;
            } else if (id == kAttribColors) {
                if (!colorsClient) offset = colorOffset;
                type = GL_UNSIGNED_BYTE;
                normalised = GL_TRUE;
            } else if (id >= kAttribUv0 && id < kAttribSemanticCount) {
                if (!texCoordsClient) offset = SetOrFirst(texCoordOffsets, id - kAttribUv0);
                size = 2;
            }
            if (offset < 0) continue;
            GpuStateCache::BindArrayBuffer(vertexBuffer);
            enable(location, size, type, normalised, static_cast<GLsizei>(stride),
                   reinterpret_cast<const void*>(static_cast<uintptr_t>(offset)));
            ++bound;
        }
        if (counted > 0 && bound == counted) return;
    }

    // Groups in client memory.
    for (const ShaderAttribute& a : pass.attributes) {
        const GLint location = locationOf(a);
        if (location < 0 || isEnabled(location)) continue;
        const uint32_t id = a.semantic;
        const void* pointer = nullptr;
        GLint size = 4;
        GLenum type = GL_FLOAT;
        GLboolean normalised = GL_FALSE;
        if (id == kAttribPositions) {
            if (positionsClient) pointer = GetPositions();
        } else if (id == kAttribNormals) {
            if (normalsClient) pointer = GetNormals();
        } else if (id >= kAttribTangents0 && id < kAttribColors) {
            if (normalsClient) {
                const float* t = GetTangents(static_cast<int>(id - kAttribTangents0));
                pointer = t ? t : GetTangents(0);
            }
        } else if (id == kAttribColors) {
            if (colorsClient) pointer = GetColors();
            type = GL_UNSIGNED_BYTE;
            normalised = GL_TRUE;
        } else if (id >= kAttribUv0 && id < kAttribSemanticCount) {
            if (texCoordsClient) {
                const float* t = GetTexCoords(static_cast<int>(id - kAttribUv0));
                pointer = t ? t : GetTexCoords(0);
            }
            size = 2;
        }
        if (pointer) {
            GpuStateCache::BindArrayBuffer(0);
            enable(location, size, type, normalised, 0, pointer);
        } else {
            // No data for this attribute: a constant, never a null or stale client pointer.
            GLApi::VertexAttrib4f(static_cast<GLuint>(location), 0.0f, 0.0f, 0.0f, 1.0f);
        }
    }
}

void GeometryBuffer::Draw() {
    GLenum mode;
    if (primitive == kTriangles && topology == kList) {
        mode = GL_TRIANGLES;
    } else if (primitive == kTriangles && topology == kStrip) {
        mode = GL_TRIANGLE_STRIP;
    } else if (primitive == kLines && topology == kList) {
        mode = GL_LINES;
    } else if (primitive == kLines && topology == kStrip) {
        mode = GL_LINE_STRIP;
    } else {
        return;
    }
    const GLsizei count = static_cast<GLsizei>(drawCount);
    if (const uint16_t* idx = GetIndices()) {
        GpuStateCache::BindElementBuffer(indexBuffer);
        GLApi::DrawElements(mode, count, GL_UNSIGNED_SHORT, indexBuffer ? nullptr : idx);
    } else {
        GLApi::DrawArrays(mode, 0, count);
    }
}
