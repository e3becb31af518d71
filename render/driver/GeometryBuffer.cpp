/*
 * Turns a mesh piece's arrays into OpenGL buffer objects and draws it. Callers hand over pointers
 * through the Set methods, Build interleaves the packed groups and uploads them, then
 * BindAttributes connects the data to a program's attribute locations before Draw issues the call.
 * The AttributeGroups table drives both Build and BindAttributes, so the packed layout and the way
 * it is read back stay in step. A buffer with a source borrows the source's names, offsets and
 * stride instead of uploading, and only a buffer that made its names deletes them. The mask and
 * counts have to be set before the arrays are given, locked or built.
 */
#include "render/driver/GeometryBuffer.h"

#include "engine/core/ByteBuffer.h"
#include "engine/core/Memory.h"
#include "render/driver/GLApi.h"
#include "render/driver/GpuStateCache.h"
#include "render/effects/CompiledProgram.h"
#include "render/effects/ShaderParameters.h"

#include <algorithm>
#include <cstring>
#include <iterator>

// Rises when Build uploads and falls in ReleaseBuffers. A buffer that borrows names from a source
// adds nothing, so shared data is counted once.
uint64_t GeometryBuffer::memoryTotal = 0;

// Matches mask bits 2..5. ValidTangentSet and the group numbers written as 2 + set rely on the
// same count.
static const int TangentSets = 4;
static const int TexCoordSetLimit = 8; // mask bits 7..14

// Interleaved vertices are assembled here, reused from one Build to the next (renderer thread).
static ByteBuffer& AssemblyBuffer() {
    static ByteBuffer buffer;
    return buffer;
}

static_assert(GeometryBuffer::SemanticCount == AttribSemanticCount);

// Truncated toward zero; components beyond unit length (or NaN) saturate instead of overflowing.
static int16_t ToShort(float component) {
    // For example 0.5 gives 16383.5 and is stored as 16383, while -1 gives -32767. An input of -2
    // gives -65534, which is out of range and becomes -32768.
    const float v = component * 32767.0f;
    // The test is negated so that NaN, which fails every comparison, also enters this branch. NaN
    // then fails v < 0 as well and comes out as 0; without this it would reach the cast, which is
    // undefined for NaN.
    if (!(v > -32768.0f)) return v < 0.0f ? int16_t(-32768) : int16_t(0);
    if (v > 32767.0f) return 32767;
    return static_cast<int16_t>(v);
}

// The fourth input component is not read, so a w value stored with a normal or tangent does not
// reach the vertex buffer. The padding short keeps the element at 8 bytes, the packedBytes of both
// groups.
void GeometryBuffer::PackNormal(int16_t out[4], const float* in) {
    out[0] = ToShort(in[0]);
    out[1] = ToShort(in[1]);
    out[2] = ToShort(in[2]);
    out[3] = 0;
}

// Writes count source elements into the interleaved vertices, one every stride bytes.
using PackFunction = void (*)(uint8_t* out, uint32_t stride, const void* in, uint32_t count);

// Bytes is both the element size and the step through the source, so the source must be tightly
// packed. The size_t casts keep the byte offsets from wrapping at 32 bits on large meshes.
template <uint32_t Bytes>
static void CopyElements(uint8_t* out, uint32_t stride, const void* in, uint32_t count) {
    const uint8_t* from = static_cast<const uint8_t*>(in);
    for (uint32_t v = 0; v < count; ++v) {
        std::memcpy(out + size_t(v) * stride, from + size_t(v) * Bytes, Bytes);
    }
}

static void PackNormals(uint8_t* out, uint32_t stride, const void* in, uint32_t count) {
    const float* from = static_cast<const float*>(in);
    int16_t packed[4];
    for (uint32_t v = 0; v < count; ++v) {
        // The source step is four floats (16 bytes) per vertex while the output element is 8
        // bytes, so normals and tangents take half their client size.
        GeometryBuffer::PackNormal(packed, from + size_t(v) * 4);
        std::memcpy(out + size_t(v) * stride, packed, sizeof packed);
    }
}

// The size, type and normalised arguments of glVertexAttribPointer. With normalised set, integers
// reach the shader as fractions: a colour byte of 255 reads as 1.0.
struct VertexFormat {
    GLint size;
    GLenum type;
    GLboolean normalised;
};

constexpr VertexFormat Float4 = {4, GL_FLOAT, GL_FALSE};
constexpr VertexFormat Float2 = {2, GL_FLOAT, GL_FALSE};
constexpr VertexFormat NormalisedShort4 = {4, GL_SHORT, GL_TRUE};
constexpr VertexFormat NormalisedByte4 = {4, GL_UNSIGNED_BYTE, GL_TRUE};

// One kind of attribute group (positions, normals, tangents, colours, texture coordinates):
// its semantics, the flag that keeps it client-side, and its layout in both places.
struct AttributeGroup {
    uint32_t firstSemantic; // of set 0; the sets follow
    uint32_t sets;
    // Tangents point at normalsClient too, so normals and all tangent sets are packed or kept
    // client-side together.
    int32_t GeometryBufferBase::*clientFlag;
    uint32_t packedBytes; // per vertex in the vertex buffer
    // Has to write exactly packedBytes per vertex in the layout that packed describes, because
    // Build advances its offset by packedBytes. The client format instead describes the array as
    // the getter returns it.
    PackFunction pack;
    VertexFormat packed;
    VertexFormat client;
    const void* (*data)(const GeometryBuffer& buffer, int set);
};

// In the vertex buffer's order, which is also the order of the semantics.
static const AttributeGroup AttributeGroups[] = {
    {AttribPositions, 1, &GeometryBufferBase::positionsClient, 16, CopyElements<16>, Float4, Float4,
     [](const GeometryBuffer& b, int) -> const void* { return b.GetPositions(); }},
    {AttribNormals, 1, &GeometryBufferBase::normalsClient, 8, PackNormals, NormalisedShort4, Float4,
     [](const GeometryBuffer& b, int) -> const void* { return b.GetNormals(); }},
    {AttribTangents0, TangentSets, &GeometryBufferBase::normalsClient, 8, PackNormals,
     NormalisedShort4, Float4,
     [](const GeometryBuffer& b, int set) -> const void* { return b.GetTangents(set); }},
    {AttribColors, 1, &GeometryBufferBase::colorsClient, 4, CopyElements<4>, NormalisedByte4,
     NormalisedByte4, [](const GeometryBuffer& b, int) -> const void* { return b.GetColors(); }},
    {AttribUv0, TexCoordSetLimit, &GeometryBufferBase::texCoordsClient, 8, CopyElements<8>, Float2,
     Float2, [](const GeometryBuffer& b, int set) -> const void* { return b.GetTexCoords(set); }},
};

// The group a semantic belongs to, or null for a semantic outside the table.
static const AttributeGroup* GroupOf(uint32_t semantic) {
    // The unsigned range check gives sets after the first the same group: the semantic AttribUv0 +
    // 3 finds the texture-coordinate row, and the caller gets set 3 by subtracting firstSemantic.
    for (const AttributeGroup& g : AttributeGroups) {
        if (semantic >= g.firstSemantic && semantic < g.firstSemantic + g.sets) return &g;
    }
    return nullptr;
}

GeometryBuffer::GeometryBuffer(uint32_t texCoordSets, int32_t positions, int32_t normals,
                               int32_t colors, int32_t texCoords, int32_t indices) {
    positionsClient = positions;
    normalsClient = normals;
    colorsClient = colors;
    texCoordsClient = texCoords;
    indicesClient = indices;
    topology = List;
    texCoordSetCount = texCoordSets;
    // Comes after texCoordSetCount is assigned, since ResetLayout sizes texCoords from it.
    ResetLayout();
}

// Frees only the copies made by the Lock methods. Arrays given through Set stay the caller's, and
// the source is left alone.
GeometryBuffer::~GeometryBuffer() {
    MemFree(ownPositions);
    MemFree(ownNormals);
    for (float* t : ownTangents) MemFree(t);
    ReleaseBuffers();
}

// Overwrites the own tangent pointers and the buffer names without freeing them, so it belongs to
// construction, before either can exist.
void GeometryBuffer::ResetLayout() {
    positions = normals = nullptr;
    colors = nullptr;
    indices = nullptr;
    tangents.assign(TangentSets, nullptr);
    ownTangents.assign(TangentSets, nullptr);
    texCoords.assign(texCoordSetCount, nullptr);
    ClearOffsets();
    vertexBuffer = indexBuffer = 0;
    std::memset(changed, 0, sizeof changed);
}

void GeometryBuffer::ClearOffsets() {
    // -1 marks a semantic that is not in the vertex buffer; 0 cannot, as it is the offset of the
    // first packed group.
    std::fill(std::begin(offsets), std::end(offsets), -1);
}

void GeometryBuffer::ReleaseBuffers() {
    // Names copied from a source belong to the source: only forgotten here.
    if (!ownsBuffers) {
        vertexBuffer = indexBuffer = 0;
        return;
    }
    ownsBuffers = false;
    // Names made under a context that is gone are not this context's to delete.
    const bool live = generation == GpuStateCache::Generation();
    if (vertexBuffer) {
        if (live) {
            // GL leaves the variable unchanged, so the name is still there for the state cache. GL
            // may hand the same name out again, hence the cache must not go on treating it as
            // bound.
            GLApi::DeleteBuffers(1, &vertexBuffer);
            GpuStateCache::ForgetBuffer(vertexBuffer);
        }
        // Done even when the context is gone: the memory went with it, and the total would
        // otherwise keep counting it.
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
    // Both limits matter. With 16 texture units the vector has 16 entries, but set 8 would need
    // mask bit 15 and an offset past the end of the array; with 2 units, set 2 is past the vector.
    return set >= 0 && set < TexCoordSetLimit && static_cast<size_t>(set) < texCoords.size();
}

int32_t GeometryBuffer::PositionOffset() const {
    return offsets[AttribPositions];
}

int32_t GeometryBuffer::NormalOffset() const {
    return offsets[AttribNormals];
}

int32_t GeometryBuffer::TangentOffset(int set) const {
    // Gives -1 for an invalid set as well as for one that is client-side or has no data.
    return ValidTangentSet(set) ? offsets[AttribTangents0 + set] : -1;
}

int32_t GeometryBuffer::ColorOffset() const {
    return offsets[AttribColors];
}

int32_t GeometryBuffer::TexCoordOffset(int set) const {
    return ValidTexCoordSet(set) ? offsets[AttribUv0 + set] : -1;
}

// Positions and normals keep their data alike: set from the caller (dropping an own copy), read
// from the own copy, the caller's data or the source, and locked for writing where the group
// stays in client memory (client mode 1 makes the own copy on the first lock).
void GeometryBuffer::SetClientArray(uint32_t group, const float*& data, float*& own,
                                    const float* xyzw) {
    // A group missing from attributeMask is ignored, so the mask must be set first. Only the
    // pointer is kept: the array must outlive Build for a packed group, and every draw for a
    // client-side one.
    if (!HasGroup(group)) return;
    MemFree(own);
    own = nullptr;
    data = xyzw;
}

const float* GeometryBuffer::GetClientArray(uint32_t group, const float* data, const float* own,
                                            int32_t client,
                                            const float* (GeometryBufferBase::*shared)()
                                                const) const {
    if (!HasGroup(group)) return nullptr;
    // A client-side group uses this buffer's own arrays even when it has a source. Once a lock has
    // made an own copy, that copy hides the caller's array until the next Set.
    if (client) return own ? own : data;
    if (source) return (source->*shared)();
    return data;
}

float* GeometryBuffer::LockClientArray(uint32_t group, float*& own, int32_t client) {
    // A packed group cannot be locked, as its contents are fixed by Build.
    if (!HasGroup(group) || !client) return nullptr;
    // Four floats per vertex, so 1000 vertices take 16000 bytes. The size comes from vertexCount
    // at the first lock and later locks return the same block, so the count must be set before and
    // not grow afterwards.
    if (client == 1 && !own) own = static_cast<float*>(MemAlloc(size_t(vertexCount) * 16));
    changed[group] = 1;
    return own;
}

void GeometryBuffer::SetPositions(const float* xyzw) {
    SetClientArray(0, positions, ownPositions, xyzw);
}

const float* GeometryBuffer::GetPositions() const {
    return GetClientArray(0, positions, ownPositions, positionsClient,
                          &GeometryBufferBase::GetPositions);
}

float* GeometryBuffer::LockPositions() {
    return LockClientArray(0, ownPositions, positionsClient);
}

void GeometryBuffer::SetNormals(const float* xyzw) {
    SetClientArray(1, normals, ownNormals, xyzw);
}

const float* GeometryBuffer::GetNormals() const {
    return GetClientArray(1, normals, ownNormals, normalsClient, &GeometryBufferBase::GetNormals);
}

float* GeometryBuffer::LockNormals() {
    return LockClientArray(1, ownNormals, normalsClient);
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
    // One flag covers all tangent sets, so Changed(2) tells that some set was locked but not
    // which.
    changed[2] = 1;
    return ownTangents[set];
}

void GeometryBuffer::SetColors(const uint32_t* data) {
    if (HasGroup(6)) colors = data;
}

const uint32_t* GeometryBuffer::GetColors() const {
    if (!HasGroup(6)) return nullptr;
    // Colours have no own copy, so a client-side group always reads the caller's pointer.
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
    // This 0 is also what Build returns on each of its paths.
    return 0;
}

int GeometryBuffer::Build() {
    // The objects of an earlier Build go first (after a lost context, new data, or before this
    // buffer turned to sharing); names borrowed from a source are only forgotten.
    ReleaseBuffers();
    if (source) {
        // The cast is unchecked, so a source has to be a GeometryBuffer. Its names are copied as
        // they are now: the source must be built first, and this buffer built again whenever the
        // source is rebuilt.
        const GeometryBuffer* from = static_cast<const GeometryBuffer*>(source);
        vertexBuffer = from->vertexBuffer;
        std::copy(std::begin(from->offsets), std::end(from->offsets), offsets);
        // Texture-coordinate sets this buffer does not have stay out of the vertex buffer.
        for (uint32_t s = texCoordSetCount; s < TexCoordSetLimit; ++s) {
            offsets[AttribUv0 + s] = -1;
        }
        indexBuffer = from->indexBuffer;
        stride = from->stride;
        return ClearChanged();
    }

    ownsBuffers = true;
    generation = GpuStateCache::Generation();
    ClearOffsets();

    bool anyPacked = false;
    for (const AttributeGroup& g : AttributeGroups) anyPacked |= this->*g.clientFlag == 0;
    // With every vertex group client-side vertexBuffer stays 0, which sends BindAttributes
    // straight to the client arrays.
    if (!anyPacked) return BuildIndexBuffer();

    // The data of every semantic that goes into the vertex buffer, and its size there.
    const void* in[SemanticCount] = {};
    stride = 0;
    for (const AttributeGroup& g : AttributeGroups) {
        if (this->*g.clientFlag) continue;
        for (uint32_t s = 0; s < g.sets; ++s) {
            // The getters return null for groups outside the mask and for sets without data, so
            // these take no room in the stride.
            in[g.firstSemantic + s] = g.data(*this, static_cast<int>(s));
            if (in[g.firstSemantic + s]) stride += g.packedBytes;
        }
    }

    // Widened before multiplying, so a product beyond 32 bits is seen by the checks below instead
    // of wrapping to a small size.
    const uint64_t bytes = uint64_t(stride) * vertexCount;
    ByteBuffer& scratch = AssemblyBuffer();
    if (bytes <= UINT32_MAX && scratch.Capacity() < bytes) {
        scratch.Reserve(static_cast<uint32_t>(bytes), false);
    }
    // Interleaved data the assembly buffer cannot hold (beyond 32 bits, or memory refused) gets
    // no vertex buffer: its groups then draw as constants, nothing is read or written.
    if (bytes > UINT32_MAX || scratch.Capacity() < bytes) {
        stride = 0;
        return BuildIndexBuffer();
    }
    uint8_t* data = scratch.Data();
    // Generated only after the size checks, so a refused buffer leaves vertexBuffer at 0 and all
    // offsets at -1.
    GLApi::GenBuffers(1, &vertexBuffer);
    GpuStateCache::BindArrayBuffer(vertexBuffer);

    uint32_t offset = 0;
    // Walks the table in the same order and skips the same entries as the stride sum. With
    // positions, normals, one tangent set, colours and one texture-coordinate set, the offsets are
    // 0, 16, 24, 32 and 36 and the stride is 44.
    for (const AttributeGroup& g : AttributeGroups) {
        for (uint32_t s = 0; s < g.sets; ++s) {
            const uint32_t semantic = g.firstSemantic + s;
            if (!in[semantic]) continue;
            offsets[semantic] = static_cast<int32_t>(offset);
            g.pack(data + offset, stride, in[semantic], vertexCount);
            offset += g.packedBytes;
        }
    }

    vertexBytes = static_cast<uint32_t>(bytes);
    OnVideoMemoryAlloc(vertexBytes);
    memoryTotal += vertexBytes;
    // glBufferData copies the bytes, which lets the next Build overwrite the shared assembly
    // buffer.
    GLApi::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), data, GL_STATIC_DRAW);
    return BuildIndexBuffer();
}

int GeometryBuffer::BuildIndexBuffer() {
    const uint16_t* idx = GetIndices();
    if (idx && !indicesClient) {
        GLApi::GenBuffers(1, &indexBuffer);
        GpuStateCache::BindElementBuffer(indexBuffer);
        // Two bytes per 16-bit index, so 36 indices take 72 bytes. drawCount must hold the index
        // count by now.
        indexBytes = drawCount * 2;
        GLApi::BufferData(GL_ELEMENT_ARRAY_BUFFER, indexBytes, idx, GL_STATIC_DRAW);
        memoryTotal += indexBytes;
        OnVideoMemoryAlloc(indexBytes);
    }
    return ClearChanged();
}

void GeometryBuffer::BindAttributes(const ShaderParameters& pass, std::vector<int>& enabled,
                                    const CompiledProgram& program) {
    // The caller's list may already hold locations; only those appended from here on count as
    // enabled by this call.
    const size_t firstEnabled = enabled.size();
    auto locationOf = [&](const ShaderAttribute& a) -> GLint {
        // -1 means the program does not use the attribute, and both loops below skip it.
        if (!a.hasSlot || a.slot >= program.attributeSlots.size()) return -1;
        const AttributeSlot& slot = program.attributeSlots[a.slot];
        return slot.found ? slot.location : -1;
    };
    auto enable = [&](GLint location, const VertexFormat& format, GLsizei step,
                      const void* pointer) {
        GpuStateCache::EnableVertexArray(static_cast<GLuint>(location), format.size, format.type,
                                         format.normalised, step, pointer);
        enabled.push_back(location);
    };
    auto isEnabled = [&](GLint location) {
        for (size_t i = firstEnabled; i < enabled.size(); ++i) {
            if (enabled[i] == location) return true;
        }
        return false;
    };

    // Groups packed into the vertex buffer; a set without data there falls back to set 0.
    uint32_t counted = 0;
    uint32_t bound = 0;
    if (vertexBuffer) {
        for (const ShaderAttribute& a : pass.attributes) {
            const GLint location = locationOf(a);
            if (location < 0) continue;
            ++counted;
            const AttributeGroup* g = GroupOf(a.semantic);
            if (!g || this->*g->clientFlag) continue;
            int32_t offset = offsets[a.semantic];
            // A pass asking for tangent set 2 when only set 0 was packed reads set 0. For groups
            // with a single set this looks up the same offset again.
            if (offset < 0) offset = offsets[g->firstSemantic];
            if (offset < 0) continue;
            // glVertexAttribPointer records the buffer bound at the time of the call and then
            // takes the pointer as a byte offset into it, so the binding has to come first.
            GpuStateCache::BindArrayBuffer(vertexBuffer);
            enable(location, g->packed, static_cast<GLsizei>(stride),
                   reinterpret_cast<const void*>(static_cast<uintptr_t>(offset)));
            ++bound;
        }
        // Every attribute the program uses came from the vertex buffer, so the client pass has
        // nothing to add. One client-side group or missing array is enough to go on.
        if (counted > 0 && bound == counted) return;
    }

    // Groups in client memory, with the same fallback to set 0.
    for (const ShaderAttribute& a : pass.attributes) {
        const GLint location = locationOf(a);
        if (location < 0 || isEnabled(location)) continue;
        const AttributeGroup* g = GroupOf(a.semantic);
        const void* pointer = nullptr;
        if (g && this->*g->clientFlag) {
            pointer = g->data(*this, static_cast<int>(a.semantic - g->firstSemantic));
            if (!pointer) pointer = g->data(*this, 0);
        }
        if (pointer) {
            // With a buffer still bound, GL would take the client address as an offset into that
            // buffer.
            GpuStateCache::BindArrayBuffer(0);
            // A step of 0 tells GL the elements are tightly packed, as client arrays are not
            // interleaved.
            enable(location, g->client, 0, pointer);
        } else {
            // No data for this attribute: a constant, never a null or stale client pointer.
            GLApi::VertexAttrib4f(static_cast<GLuint>(location), 0.0f, 0.0f, 0.0f, 1.0f);
        }
    }
}

void GeometryBuffer::Draw() {
    GLenum mode;
    if (primitive == Triangles && topology == List) {
        mode = GL_TRIANGLES;
    } else if (primitive == Triangles && topology == Strip) {
        mode = GL_TRIANGLE_STRIP;
    } else if (primitive == Lines && topology == List) {
        mode = GL_LINES;
    } else if (primitive == Lines && topology == Strip) {
        mode = GL_LINE_STRIP;
    } else {
        // Any other pair of primitive and topology draws nothing.
        return;
    }
    const GLsizei count = static_cast<GLsizei>(drawCount);
    // The index pointer also decides between indexed and plain drawing, even when the data lives
    // in the index buffer. Clearing it after Build would switch to DrawArrays.
    if (const uint16_t* idx = GetIndices()) {
        GpuStateCache::BindElementBuffer(indexBuffer);
        // With an index buffer bound the last argument is an offset, so null means its start.
        // Client-side indices leave indexBuffer at 0, and the same argument is then a real
        // address.
        GLApi::DrawElements(mode, count, GL_UNSIGNED_SHORT, indexBuffer ? nullptr : idx);
    } else {
        GLApi::DrawArrays(mode, 0, count);
    }
}
