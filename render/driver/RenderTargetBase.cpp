/*
 * Turns a target's XML element into a size, clear settings and a call to the virtual Create, which
 * makes the actual objects. ReadXml checks the version and hands over to Parse, which fills the
 * clear fields first and calls Create last. Sizes begin as the viewport of the renderer, which is
 * the given owner or else the system's. Their inverses are stored beside them and are kept in step
 * by the two size setters.
 */
#include "render/driver/RenderTargetBase.h"

#include "engine/core/IntegerText.h"
#include "engine/core/Log.h"
#include "engine/core/System.h"
#include "engine/core/XmlDocument.h"
#include "render/driver/Renderer.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

constexpr double MaxScreenRatio = 16.0;

static Renderer* SystemRenderer() {
    System* system = System::GetInstance();
    return system ? system->GetRenderer() : nullptr;
}

// 1/value, and 1 for 0 so that shaders never divide by zero.
static float InverseOf(uint32_t value) {
    return value == 0 ? 1.0f : 1.0f / static_cast<float>(value);
}

RenderTargetBase::RenderTargetBase(Renderer* owner) : renderer(owner ? owner : SystemRenderer()) {
    const TargetSize viewport = ViewportSize();
    SetSize(viewport);
    SetTextureSize(viewport);
}

RenderTargetBase::~RenderTargetBase() {
    // Asks the system for its renderer again instead of using the member. RemoveRenderTarget does
    // nothing for a target that was never registered.
    if (Renderer* system = SystemRenderer()) system->RemoveRenderTarget(this);
}

TargetSize RenderTargetBase::ViewportSize() const {
    if (!renderer) return {};
    const Rect* viewport = renderer->GetViewport();
    if (!viewport) return {};
    return {static_cast<uint32_t>(viewport->right - viewport->left),
            static_cast<uint32_t>(viewport->bottom - viewport->top)};
}

// Change the size through here: writing width or height directly would leave the inverses stale. A
// width of 800 gives an inverse of 0.00125.
void RenderTargetBase::SetSize(const TargetSize& size) {
    width = size.width;
    height = size.height;
    inverseWidth = InverseOf(width);
    inverseHeight = InverseOf(height);
}

void RenderTargetBase::SetTextureSize(const TargetSize& size) {
    textureWidth = size.width;
    textureHeight = size.height;
    inverseTextureWidth = InverseOf(textureWidth);
    inverseTextureHeight = InverseOf(textureHeight);
}

void RenderTargetBase::ReadXml(const TiXmlElement* element) {
    if (!element) return;
    if (HasCurrentXmlVersion(element)) Parse(element);
}

static uint32_t IntAttribute(const TiXmlElement* element, const char* attribute) {
    const char* text = element->Attribute(attribute);
    // A negative size counts as absent: the viewport's.
    const int32_t value = text ? ParseInt32(text).value_or(0) : 0;
    return static_cast<uint32_t>(std::max(value, 0));
}

void RenderTargetBase::Parse(const TiXmlElement* element) {
    const char* targetName = element->Attribute("name");
    const char* targetFormat = element->Attribute("format");
    if (!targetName || !targetFormat) {
        LogPrintf("Render target without %s: not created\n", targetName ? "format" : "name");
        return;
    }
    TargetSize size;
    // "height" counts only when "width" is there too. A side left at 0 is passed on as 0, which
    // RenderTarget::Create replaces by the viewport's.
    if (element->Attribute("width")) {
        size.width = IntAttribute(element, "width");
        size.height = IntAttribute(element, "height");
    }
    // Overrides "width" and "height" when both ways are given. A ratio of 0.5 on a 1280 x 720
    // viewport gives 640 x 360; text that is not a number reads as 0 and so ends as the full
    // viewport.
    if (const char* ratio = element->Attribute("screenRatio")) {
        // Clamped, so that a negative or huge ratio gives a size rather than an undefined cast.
        const double scale = std::clamp(std::strtod(ratio, nullptr), 0.0, MaxScreenRatio);
        const TargetSize viewport = ViewportSize();
        size.width = static_cast<uint32_t>(viewport.width * scale);
        size.height = static_cast<uint32_t>(viewport.height * scale);
    }
    // Looks for the letters anywhere in the text: "c" clears colour only, "cd" both, and a value
    // with neither letter switches both off.
    if (const char* clear = element->Attribute("clear")) {
        clearColorOn = std::strpbrk(clear, "cC") != nullptr;
        clearDepthOn = std::strpbrk(clear, "dD") != nullptr;
    } else {
        clearColorOn = clearDepthOn = true;
    }
    if (const char* color = element->Attribute("color")) {
        // Hexadecimal with or without "0x": "FF000000" is opaque black. Without the attribute the
        // earlier colour stays.
        clearColor = static_cast<uint32_t>(std::strtoul(color, nullptr, 16));
    }
    Create(PooledString(targetName), targetFormat, size);
}

RenderTargetBase* RenderCreateRenderTarget() {
    Renderer* renderer = SystemRenderer();
    return renderer ? renderer->CreateRenderTarget() : nullptr;
}
