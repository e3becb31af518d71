/*
 * These helpers keep no state: sprites are looked up in the menu on each call, and sizes come from
 * the sprite renderer's current viewport. A missing element, sprite or renderer makes a call do
 * nothing or yield 0.
 */
#include "gui/menus/ResultScreenParts.h"

#include "engine/core/CheckedFormat.h"
#include "engine/core/Utf8Cut.h"
#include "gui/GuiSettings.h"
#include "gui/GuiSprite.h"
#include "gui/Menu.h"
#include "gui/SpriteBatch.h"
#include "render/driver/Renderer.h"

namespace ResultScreenParts {

namespace {

const Rect* Viewport() {
    Renderer* renderer = GetSpriteRenderer();
    return renderer ? renderer->GetViewport() : nullptr;
}

} // namespace

GuiSprite* SpriteOf(const Menu& menu, int32_t number) {
    return dynamic_cast<GuiSprite*>(menu.GetElement(number));
}

void Show(const Menu& menu, int32_t number, bool on) {
    if (GuiElement* element = menu.GetElement(number)) element->SetVisible(on);
}

void SetLook(GuiSprite* sprite, float scale, float tilt) {
    if (!sprite) return;
    sprite->scaleX = sprite->scaleY = scale;
    sprite->scaleZ = 1;
    sprite->rotation[0] = sprite->rotation[1] = 0;
    sprite->rotation[2] = tilt;
}

int32_t ViewportWidth() {
    const Rect* viewport = Viewport();
    return viewport ? viewport->Width() : 0;
}

int32_t ViewportHeight() {
    const Rect* viewport = Viewport();
    return viewport ? viewport->Height() : 0;
}

void FitToScreen(GuiSprite* sprite) {
    if (!sprite) return;
    const float scale = GetGuiSettings().uiPositionScale;
    sprite->FitToSize(float(ViewportWidth()) * scale, float(ViewportHeight()) * scale);
}

void DimScreen(float fade) {
    Renderer* renderer = GetSpriteRenderer();
    if (!renderer) return;
    // A fade of 0.5 gives 68, or 0x44000000 once shifted. The signed step comes first because
    // converting a negative float straight to unsigned is undefined. The mask keeps one byte, so
    // larger results wrap: a fade of 2 gives 272, then 16.
    const uint32_t alpha = static_cast<uint32_t>(static_cast<int32_t>(fade * DimAlpha)) & 0xFF;
    renderer->FillRect(Rect{0, 0, ViewportWidth(), ViewportHeight()}, alpha << 24);
}

std::string FormatInt(int32_t textId, int32_t value) {
    std::string out;
    CheckedFormat(out, Menu::Text(textId), "d", value);
    return out;
}

std::string FormatString(int32_t textId, const char* value) {
    std::string out;
    CheckedFormat(out, Menu::Text(textId), "s", value ? value : "");
    return out;
}

std::string CutToBuffer(std::string text, size_t bufferBytes) {
    // Zero is handled apart because 0 - 1 would wrap to the largest size_t and cut nothing; a
    // 32-byte buffer leaves 31 bytes of text.
    return bufferBytes == 0 ? std::string() : CutUtf8(std::move(text), bufferBytes - 1);
}

} // namespace ResultScreenParts
