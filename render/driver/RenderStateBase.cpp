/*
 * Edits, copies, compares and loads the settings of a render-state block. Whichever method here
 * changes a setting also sets key to -1, so a key from before the change is not kept. Loading
 * starts at ReadXml, which checks the version and hands over to Parse; Parse works child element
 * by child element, and a child that is absent leaves its settings alone. New code that writes a
 * field directly must reset key as well.
 */
#include "render/driver/RenderStateBase.h"

#include "engine/core/XmlDocument.h"
#include "render/driver/GpuStateCache.h"
#include "render/driver/RenderStateNames.h"

#include <tinyxml.h>

#include <cstdlib>
#include <string>

// InvertedDepthFlag picks the starting comparison. Parse reads no depth function, so XML cannot
// change it.
RenderStateBase::RenderStateBase() : depthFunc(InvertedDepthFlag ? 3 : 0) {}

void RenderStateBase::SetFlag(uint32_t flag, bool on) {
    // Works on the bits in flag only: flags 5 with flag 4 switched off gives 1.
    flags = on ? (flags | flag) : (flags & ~flag);
    key = -1;
}

// Colour and alpha get the same pair of factors. The key is already reset by SetFlag.
void RenderStateBase::SetBlending(uint8_t source, uint8_t destination) {
    SetFlag(Blending, true);
    srcColor = srcAlpha = source;
    dstColor = dstAlpha = destination;
}

// Copies the same fields that Equals compares; a new setting has to be added to both. The key is
// reset instead of copied.
void RenderStateBase::CopyFrom(const RenderStateBase& o) {
    flags = o.flags;
    reservedColor = o.reservedColor;
    srcColor = o.srcColor;
    dstColor = o.dstColor;
    srcAlpha = o.srcAlpha;
    dstAlpha = o.dstAlpha;
    blendEquation = o.blendEquation;
    alphaRef = o.alphaRef;
    cullFace = o.cullFace;
    winding = o.winding;
    depthFunc = o.depthFunc;
    stencilFunc = o.stencilFunc;
    stencilRef = o.stencilRef;
    stencilMask = o.stencilMask;
    frontPass = o.frontPass;
    frontStencilFail = o.frontStencilFail;
    frontDepthFail = o.frontDepthFail;
    backPass = o.backPass;
    backStencilFail = o.backStencilFail;
    backDepthFail = o.backDepthFail;
    reservedFlag = o.reservedFlag;
    key = -1;
}

// The key is left out, since equal blocks may differ in it. Settings of a disabled feature still
// count: two blocks with stencil off but different stencilRef are unequal.
bool RenderStateBase::Equals(const RenderStateBase& o) const {
    return flags == o.flags && reservedColor == o.reservedColor && srcColor == o.srcColor &&
           dstColor == o.dstColor && srcAlpha == o.srcAlpha && dstAlpha == o.dstAlpha &&
           blendEquation == o.blendEquation && alphaRef == o.alphaRef && cullFace == o.cullFace &&
           winding == o.winding && depthFunc == o.depthFunc && stencilFunc == o.stencilFunc &&
           stencilRef == o.stencilRef && stencilMask == o.stencilMask && frontPass == o.frontPass &&
           frontStencilFail == o.frontStencilFail && frontDepthFail == o.frontDepthFail &&
           backPass == o.backPass && backStencilFail == o.backStencilFail &&
           backDepthFail == o.backDepthFail && reservedFlag == o.reservedFlag;
}

// An element of another version is skipped and the block stays as it was.
void RenderStateBase::ReadXml(const TiXmlElement* element) {
    if (!element) return;
    if (HasCurrentXmlVersion(element)) Parse(element);
}

// An attribute present as "true" in any letter case.
static bool IsTrueNoCase(const char* value) {
    return EqualsNoCase(value, "true");
}

// A stencil operation: the shared attribute sets both faces; otherwise each face's own
// attribute, and an absent one gives "increment".
static void ReadStencilOp(const TiXmlElement* e, const char* shared, const char* front,
                          const char* back, uint8_t& frontOp, uint8_t& backOp) {
    // When the shared attribute is present, the attributes for the single faces are not read.
    if (const char* both = e->Attribute(shared)) {
        frontOp = backOp = static_cast<uint8_t>(ParseStencilOp(both, 4));
        return;
    }
    const char* f = e->Attribute(front);
    const char* b = e->Attribute(back);
    frontOp = static_cast<uint8_t>(f ? ParseStencilOp(f, 4) : 4);
    backOp = static_cast<uint8_t>(b ? ParseStencilOp(b, 4) : 4);
}

void RenderStateBase::Parse(const TiXmlElement* element) {
    if (!element) return;
    if (const TiXmlElement* e = element->FirstChildElement("blending")) {
        // An exact comparison, as for stencil below: "True" switches blending off, while the same
        // text switches culling, alpha test or depth test on.
        if (const char* v = e->Attribute("val")) SetFlag(Blending, std::string(v) == "true");
        if (const char* v = e->Attribute("src")) {
            srcColor = srcAlpha = static_cast<uint8_t>(ParseBlendFactor(v, 1));
        }
        if (const char* v = e->Attribute("dst")) {
            dstColor = dstAlpha = static_cast<uint8_t>(ParseBlendFactor(v, 0));
        }
        if (const char* v = e->Attribute("eq")) {
            // Only these two spellings count, in any letter case; other text keeps the present
            // equation.
            if (EqualsNoCase(v, "add")) blendEquation = 0;
            if (EqualsNoCase(v, "substract")) blendEquation = 1;
        }
        key = -1;
    }
    if (const TiXmlElement* e = element->FirstChildElement("winding")) {
        // Any text other than "ccw" gives 0, and "face" below works the same way with "front".
        if (const char* v = e->Attribute("val")) winding = EqualsNoCase(v, "ccw") ? 1 : 0;
        key = -1;
    }
    if (const TiXmlElement* e = element->FirstChildElement("culling")) {
        if (const char* v = e->Attribute("val")) SetFlag(Culling, IsTrueNoCase(v));
        if (const char* v = e->Attribute("face")) cullFace = EqualsNoCase(v, "front") ? 1 : 0;
        key = -1;
    }
    if (const TiXmlElement* e = element->FirstChildElement("alphaTest")) {
        if (const char* v = e->Attribute("val")) SetFlag(AlphaTest, IsTrueNoCase(v));
        // Text that does not start with a number reads as 0.
        if (const char* v = e->Attribute("ref"))
            alphaRef = static_cast<float>(std::strtod(v, nullptr));
        key = -1;
    }
    if (const TiXmlElement* e = element->FirstChildElement("depthTest")) {
        // No key reset is needed here or for depthWrite, because SetFlag does it.
        if (const char* v = e->Attribute("val")) SetFlag(DepthTest, IsTrueNoCase(v));
    }
    if (const TiXmlElement* e = element->FirstChildElement("depthWrite")) {
        if (const char* v = e->Attribute("val")) SetFlag(DepthWrite, IsTrueNoCase(v));
    }
    if (const TiXmlElement* e = element->FirstChildElement("stencil")) {
        if (const char* v = e->Attribute("val")) SetFlag(Stencil, std::string(v) == "true");
        if (const char* v = e->Attribute("func")) {
            stencilFunc = static_cast<uint8_t>(ParseCompareFunc(v, 0));
        }
        // strtol rather than atoi: the same result for every input, without atoi's undefined
        // behaviour on values beyond the int range.
        if (const char* v = e->Attribute("ref")) {
            // Base 10, stopping at the first character that is not a digit: "12ab" gives 12 and
            // "0x10" gives 0.
            stencilRef = static_cast<int32_t>(std::strtol(v, nullptr, 10));
        }
        if (const char* v = e->Attribute("mask")) {
            // Read as signed and then converted, so "-1" sets all 32 bits.
            stencilMask = static_cast<uint32_t>(std::strtol(v, nullptr, 10));
        }
        // Unlike the attributes above, absent operations are not kept: a stencil element with only
        // "val" sets all six to increment.
        ReadStencilOp(e, "SFail", "frontSFail", "backSFail", frontStencilFail, backStencilFail);
        ReadStencilOp(e, "ZFail", "frontZFail", "backZFail", frontDepthFail, backDepthFail);
        ReadStencilOp(e, "pass", "frontPass", "backPass", frontPass, backPass);
        key = -1;
    }
}
