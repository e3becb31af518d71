/*
 * Lays out and draws a text, with an optional frame built from nine sprite pieces. Setup takes the
 * text and style and measures a frame piece; SetPosition then works out the height from the text
 * and area, so it must run after both Setup and SetArea. The size getters round to whole pieces,
 * and Draw uses them for the frame and the text alike. Animate moves the marquee offset that
 * DrawText applies. The font belongs to the renderer, so DrawText restores the state it changes
 * there.
 */
#include "gui/GuiTextBox.h"

#include "engine/core/TextTable.h"
#include "gui/Font.h"
#include "gui/GlesSprite.h"
#include "gui/GuiButton.h"
#include "gui/NestedClip.h"
#include "gui/TextRenderer.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t TextWord = 8;
constexpr int32_t WidthLimit = 9999;
constexpr int32_t MarqueeGap = 20;
constexpr int32_t MarqueeTail = 15;
// Palette colours past the last act as colour 0.
constexpr int32_t LastColour = 10;
// The renderer's zoom is in half scales.
constexpr float ZoomFactor = 0.5f;

const char* TextOf(int32_t id) {
    const TextTable* texts = TextTable::GetInstance();
    return id >= 0 && texts ? texts->GetText(id) : nullptr;
}

int32_t Trunc(float value) {
    return static_cast<int32_t>(value);
}

// Alignments other than 0 to 2 act as 0.
int32_t Alignment(int32_t value) {
    return value >= 0 && value <= 2 ? value : 0;
}

} // namespace

GuiTextBox::GuiTextBox(const InterfaceLevel* level, int32_t recordIndex)
    : GuiElement(TextBoxType, level, recordIndex) {}

void GuiTextBox::Init() {
    posX = Word(2) * 0.5f;
    posY = Word(3) * 0.5f;
    // Table text is passed as not owned, so only its pointer is kept.
    Setup(TextOf(Word(TextWord)), Word(5), Word(6), Word(7), Word(9), false, Word(10),
          Word(11) != 0, Word(12) != 0, Word(13) != 0);
}

void GuiTextBox::Setup(const char* newText, int32_t font, int32_t vertical, int32_t horizontal,
                       int32_t face, bool owns, int32_t textColour, bool scrolls, bool fixed,
                       bool withShadow) {
    // Must be set before SetText, which reads it to choose between copying and pointing.
    ownsText = owns;
    SetText(newText);
    fontMode = font;
    vAlign = vertical;
    hAlign = horizontal;
    faceBase = face;
    colour = textColour;
    marquee = scrolls;
    fixedHeight = fixed;
    shadow = withShadow;
    height = 0;
    marqueeOffset = MarqueeStart;
    const GlesSprite* faces = GuiButton::FaceSprite(face);
    // Zero pieces mean no frame: DrawFrame returns early and the size getters skip their rounding.
    pieceW = pieceH = 0;
    if (faces) {
        // Measures the middle piece, the one DrawFrame paints inside the borders, and halves it
        // because the frame is painted at half scale.
        const int32_t frame = faces->GetAnimFrameIndex(face % GuiButton::SecondFaceSprite + 4, 0);
        int32_t x = 0, y = 0, w = 0, h = 0;
        if (frame >= 0) faces->GetFrameRectEx(frame, 0, &x, &y, &w, &h);
        pieceW = w * 0.5f;
        pieceH = h * 0.5f;
    }
}

// Text that is not owned must outlive its use here, as only the pointer is stored. A null clears
// the text in either mode.
void GuiTextBox::SetText(const char* newText) {
    if (ownsText && newText) {
        ownText = newText;
        text = ownText.c_str();
    } else {
        text = newText;
    }
}

void GuiTextBox::SetArea(float left, float top, float right, float bottom) {
    area = TouchRect{left, top, right, bottom};
}

void GuiTextBox::RefreshTexts() {
    // Owned and run-time texts have no table entry to reload, so they stay null until SetText is
    // called again.
    if (ownsText || index == RuntimeIndex)
        text = nullptr;
    else
        text = TextOf(Word(TextWord));
}

int32_t GuiTextBox::GetFont() const {
    return FontOfMode(fontMode);
}

int32_t GuiTextBox::FontOfMode(int32_t mode) {
    static constexpr int32_t ByMode[] = {3, 2, 1, 3, 4};
    // Falls back for a mode outside the table, and also when the renderer is absent or has no
    // sprite for the font.
    if (mode < 0 || mode >= static_cast<int32_t>(std::size(ByMode))) return FallbackFont;
    const int32_t font = ByMode[mode];
    const TextRenderer* renderer = TextRenderer::GetInstance();
    return renderer && renderer->GetFontSprite(font) ? font : FallbackFont;
}

float GuiTextBox::GetContentWidth() const {
    const int32_t w = Trunc(area.right - area.left);
    if (pieceW <= 0) return static_cast<float>(w);
    // Rounds down to whole pieces: an area 100 wide with pieces of 16 gives 6 * 16 = 96.
    return static_cast<float>(Trunc(w / pieceW)) * pieceW;
}

float GuiTextBox::GetHeight() const {
    if (pieceH <= 0) return height;
    // At least two pieces, for the top and bottom borders: with pieces of 16, a height of 70 gives
    // 64 and a height of 10 gives 32.
    return static_cast<float>(std::max(Trunc(Trunc(height) / pieceH), 2)) * pieceH;
}

void GuiTextBox::SetPosition(float x, float y, bool, bool keepAreaBottom) {
    posX = x;
    posY = y;
    const float areaHeight = area.bottom - area.top;
    const auto whole = static_cast<float>(Trunc(areaHeight));
    // An empty box takes the whole height of its area.
    if (!text || !*text) {
        height = whole;
        return;
    }
    float h = areaHeight;
    // Marquee and fixed boxes keep the area's height; other boxes grow or shrink to their wrapped
    // text.
    if (!marquee && !fixedHeight) {
        TextRenderer* renderer = TextRenderer::GetInstance();
        TextLayout layout;
        h = renderer
                ? static_cast<float>(renderer->WrapText(text, Trunc(GetContentWidth()), &layout,
                                                        GetFont(), true, WrapLinesPerPage))
                : 0;
    }
    if (pieceH > 0) {
        const int32_t n = Trunc(Trunc(h) / pieceH);
        // Rounds up to a whole piece, because GetHeight rounds down and would otherwise cut the
        // last line: with pieces of 16, 70 becomes 80 and 64 stays.
        if (static_cast<float>(n) != h / pieceH) h = (n + 1) * pieceH;
    }
    height = h;
    if (keepAreaBottom && height < whole) height = whole;
}

int32_t GuiTextBox::TextWidth() const {
    TextRenderer* renderer = TextRenderer::GetInstance();
    if (!renderer || !text) return 0;
    // The range runs past the text's end, so a trailing space is measured too.
    return Trunc(renderer->GetLineWidth(text, WidthLimit, GetFont()));
}

void GuiTextBox::Animate(int32_t dtMs) {
    if (!text || !marquee) return;
    const int32_t w = TextWidth();
    // Text that fits stands still at offset 0.
    if (w <= area.right - area.left) {
        marqueeOn = false;
        marqueeOffset = 0;
        return;
    }
    marqueeOn = true;
    // Rests at the start until the wait has passed. Stepping one below the start value is what
    // lets the next call begin scrolling.
    if (marqueeOffset == MarqueeStart) {
        marqueeWait += dtMs;
        if (marqueeWait > MarqueeWaitMs) {
            marqueeWait = 0;
            marqueeOffset = MarqueeStart - 1;
        }
    } else {
        // Moves one unit per call, whatever dtMs is; only the wait is timed.
        marqueeOffset -= 1;
        // For a text 200 wide the last offset before the jump back is -215, where the second copy
        // stands at -215 + 20 + 200 = 5, close to where the first one began.
        if (marqueeOffset < -w - MarqueeTail) marqueeOffset = MarqueeStart;
    }
}

void GuiTextBox::Draw(int32_t x, int32_t y) {
    if (!visible) return;
    DrawFrame(static_cast<float>(x), static_cast<float>(y));
    TextRenderer* renderer = TextRenderer::GetInstance();
    if (!renderer || !text || !*text) return;
    TextLayout layout;
    // Wraps to the scaled width, since DrawText scales the box it is given by the same factor.
    renderer->WrapText(text, Trunc(GetContentWidth() * scale), &layout, GetFont(), true,
                       WrapLinesPerPage);
    DrawText(Trunc(textOffsetX + posX + x), Trunc(textOffsetY + posY + y), Trunc(GetContentWidth()),
             Trunc(GetHeight()), &layout);
}

// Animations count down each column, left to right: b to b + 2 are the left column, b + 3 to b + 5
// the middle and b + 6 to b + 8 the right. Inner pieces repeat to fill the size.
void GuiTextBox::DrawFrame(float ox, float oy) {
    GlesSprite* sprite = GuiButton::FaceSprite(faceBase);
    if (!sprite || pieceW <= 0 || pieceH <= 0) return;
    sprite->SetScale(0.5f, 0.5f, 1.0f);
    const int32_t b = faceBase % GuiButton::SecondFaceSprite;
    const float x0 = ox + posX;
    const float y0 = oy + posY;
    auto paint = [&](int32_t anim, float u, float v) {
        sprite->PaintAnimFrameF(anim, 0, x0 + u, y0 + v, 0);
    };
    // Two of the pieces are the borders, so a width of 96 with pieces of 16 leaves 4 inner
    // columns.
    const int32_t nx = std::max(Trunc(GetContentWidth() / pieceW) - 2, 0);
    const int32_t ny = std::max(Trunc(GetHeight() / pieceH) - 2, 0);
    // Dropping the fraction at each step starts pieces on whole offsets: a piece of 16.5 gives 16,
    // 32, 48.
    const auto first = [](float piece) { return static_cast<float>(Trunc(piece)); };
    paint(b, 0, 0);
    // Lives outside the loop because its final value is where the right column starts; bottom does
    // the same for the lowest row.
    float right = first(pieceW);
    for (int32_t i = 0; i < nx; ++i, right = first(right + pieceW)) paint(b + 3, right, 0);
    float bottom = first(pieceH);
    for (int32_t j = 0; j < ny; ++j, bottom = first(bottom + pieceH)) paint(b + 1, 0, bottom);
    paint(b + 6, right, 0);
    paint(b + 2, 0, bottom);
    float u = first(pieceW);
    for (int32_t i = 0; i < nx; ++i, u = first(u + pieceW)) paint(b + 5, u, pieceH * (ny + 1));
    float v = first(pieceH);
    for (int32_t j = 0; j < ny; ++j, v = first(v + pieceH)) paint(b + 7, right, v);
    paint(b + 8, right, bottom);
    u = first(pieceW);
    for (int32_t i = 0; i < nx; ++i, u = first(u + pieceW)) {
        v = first(pieceH);
        for (int32_t j = 0; j < ny; ++j, v = first(v + pieceH)) paint(b + 4, u, v);
    }
}

void GuiTextBox::DrawText(int32_t x, int32_t y, int32_t w, int32_t h, const TextLayout* layout) {
    TextRenderer* renderer = TextRenderer::GetInstance();
    // Relies on Draw having returned already when there is no renderer.
    Font* font = renderer->GetFont(GetFont());
    if (!font) return;
    // A running marquee is drawn from the left edge, whatever the alignment, so that its offset
    // counts from there.
    const int32_t horizontal = marqueeOn ? 0 : Alignment(hAlign);
    if (scale != 1.0f) {
        const int32_t scaledW = Trunc(w * scale);
        const int32_t scaledH = Trunc(h * scale);
        // Scales the box about its centre: at width 100 and scale 1.5, x moves by 50 - 75 = -25.
        x += w / 2 - scaledW / 2;
        y += h / 2 - scaledH / 2;
        w = scaledW;
        h = scaledH;
    }
    static constexpr int32_t VerticalAnchors[] = {0, TextAnchor::VCenter, TextAnchor::Bottom};
    static constexpr int32_t HorizontalAnchors[] = {0, TextAnchor::HCenter, TextAnchor::Right};
    const int32_t vertical = Alignment(vAlign);
    const int32_t anchor = VerticalAnchors[vertical] | HorizontalAnchors[horizontal];
    // The point handed to the renderer must match the anchor: top, middle or bottom here, and
    // left, centre or right below.
    const int32_t ty = vertical == 0 ? y : vertical == 1 ? y + h / 2 : y + h;
    const int32_t tx = horizontal == 0 ? x : horizontal == 1 ? x + w / 2 : x + w;
    const int32_t keptColour = font->GetColor();
    const int32_t keptAlpha = font->GetAlpha();
    font->SetAlpha(Trunc(alpha * 255));
    font->SetColor(colour > 0 && colour < LastColour ? colour : 0);
    const int32_t fontSlot = GetFont();
    // The renderer draws high-resolution fonts at half size; a start scale apart from the scale
    // zooms the glyphs along the text.
    GlesSprite* fontSprite = font->GetSprite();
    const float fontScale = renderer->IsHighResolution() ? TextRenderer::HighResolutionScale : 1.0f;
    if (scale != 1.0f) {
        const float s = scale * fontScale;
        if (fontSprite) fontSprite->SetScale(s, s, 1.0f);
        // Equal scales need no zoom along the text, so the renderer's values are left untouched.
        if (scale != zoomStart) {
            renderer->zoom = scale * ZoomFactor;
            renderer->zoomStart = zoomStart * ZoomFactor;
        }
    }
    if (!layout || marquee) {
        // The area does not include the draw offset, so the clip box is moved by the difference
        // between the drawn and the stored position.
        const float dx = static_cast<float>(x) - posX - textOffsetX;
        const float dy = static_cast<float>(y) - posY - textOffsetY;
        const float box[4] = {static_cast<float>(Trunc(dx + area.left)),
                              static_cast<float>(Trunc(dy + area.top)), dx + area.right,
                              dy + area.bottom};
        // A named local, so that it lives until both copies are drawn.
        const NestedClip clip(box);
        renderer->DrawString(text, Trunc(tx + marqueeOffset), ty, anchor, fontSlot, 0, 0, shadow);
        // The second copy follows one text width and a gap behind the first, so the box is not
        // left empty as the first scrolls out.
        if (marqueeOn)
            renderer->DrawString(text, Trunc(marqueeOffset + MarqueeGap + tx + TextWidth()), ty,
                                 anchor, fontSlot, 0, 0, shadow);
    } else {
        renderer->DrawWrappedText(text, tx, ty, std::min(h, layout->totalHeight), anchor, layout,
                                  fontSlot, 0, layout->lineCount, shadow);
    }
    font->SetAlpha(keptAlpha);
    font->SetColor(keptColour);
    if (scale != 1.0f) {
        // Returns to the renderer's own font scale, which is not 1 for high-resolution fonts.
        if (fontSprite) fontSprite->SetScale(fontScale, fontScale, 1.0f);
        renderer->zoom = renderer->zoomStart = 1.0f;
    }
}
