#pragma once
// How one pass draws: blending, alpha test, depth test and writing, stencil test, culling and
// winding. Blend, compare and stencil settings are table indices (RenderStateNames.h), turned
// into OpenGL values only when applied. Whoever writes a field sets key back to -1.
#include <cstdint>

class TiXmlElement;

class RenderStateBase {
public:
    enum Flag : uint32_t {
        Blending = 0x01,
        Culling = 0x04,
        AlphaTest = 0x08,
        DepthTest = 0x10,
        DepthWrite = 0x20,
        Stencil = 0x80,
    };

    RenderStateBase();
    virtual ~RenderStateBase() = default;

    // Every field but the key; the copy's key is -1.
    virtual void CopyFrom(const RenderStateBase& other);
    // Every field but the key, both reserved fields included.
    virtual bool Equals(const RenderStateBase& other) const;
    // Reads a "renderstate" element when its "version" is 100 (absent counts as 100).
    virtual void ReadXml(const TiXmlElement* element);
    virtual void Parse(const TiXmlElement* element);
    // 0 opaque, 1 alpha-tested, 2 blended.
    virtual int GetQueueClass() const { return 0; }
    // Writes the block into the GPU state cache's requested record.
    virtual void Apply() const {}
    virtual int QueryReserved() const = 0;

    bool HasFlag(uint32_t flag) const { return (flags & flag) != 0; }
    void SetFlag(uint32_t flag, bool on);
    // Blending on with these factors for colour and alpha alike.
    void SetBlending(uint8_t source, uint8_t destination);

    int32_t key = -1;
    uint32_t flags = Culling | DepthTest | DepthWrite;
    uint32_t reservedColor = 0xFFFFFFFF;
    uint8_t srcColor = 1;
    uint8_t dstColor = 0;
    uint8_t srcAlpha = 1;
    uint8_t dstAlpha = 0;
    uint8_t blendEquation = 0; // 0 add, 1 subtract; kept but never sent
    float alphaRef = 0.0f;
    uint8_t cullFace = 0; // 0 back, 1 front
    uint8_t winding = 1;  // 1 counter-clockwise, 0 clockwise; kept but never sent
    uint8_t depthFunc;    // "less", or "gequal" on inverted-depth devices
    uint8_t stencilFunc = 1;
    int32_t stencilRef = 1;
    uint32_t stencilMask = 0xFFFFFFFF;
    uint8_t frontPass = 0, frontStencilFail = 0, frontDepthFail = 0;
    uint8_t backPass = 0, backStencilFail = 0, backDepthFail = 0;
    uint8_t reservedFlag = 0;
};
