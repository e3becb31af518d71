#pragma once
// The look both result screens share: their faded and tilted page sprites, the dimmed screen
// behind them, and their localised texts formatted through the checked formatter and cut to the
// buffers that hold them.
#include <cstddef>
#include <cstdint>
#include <string>

class GuiSprite;
class Menu;

namespace ResultScreenParts {

// Reveal animations dim the screen with black up to this alpha.
constexpr float DimAlpha = 136;

// The menu's element as a sprite, or null.
GuiSprite* SpriteOf(const Menu& menu, int32_t number);
void Show(const Menu& menu, int32_t number, bool on);
// Scale on both axes (the third 1) and a tilt about the screen axis.
void SetLook(GuiSprite* sprite, float scale, float tilt);
// Fits the sprite to the viewport times the screen-to-interface scale.
void FitToScreen(GuiSprite* sprite);
// Black over the whole viewport at alpha int(fade x 136).
void DimScreen(float fade);
// The viewport's width and height, 0 without a renderer.
int32_t ViewportWidth();
int32_t ViewportHeight();

// Text id formatted with one int; "" when the text is missing or its format is refused.
std::string FormatInt(int32_t textId, int32_t value);
// Text id formatted with one string.
std::string FormatString(int32_t textId, const char* value);
// The text cut to fit a buffer of that many bytes (terminator included), never inside a UTF-8
// sequence.
std::string CutToBuffer(std::string text, size_t bufferBytes);

} // namespace ResultScreenParts
