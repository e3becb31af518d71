#pragma once
// A block of localised text in a frame of nine sprite pieces that stretches to any size. It wraps
// its text to the width its container gives it and grows to fit, or keeps a fixed height; a
// one-line text too wide for the box can scroll sideways. Lists and groups give it its area.
#include "gui/GuiElement.h"
#include "gui/TextLayout.h"

#include <string>

class GuiTextBox : public GuiElement {
public:
    static constexpr int32_t MarqueeStart = 5;
    static constexpr int32_t MarqueeWaitMs = 3000;
    static constexpr int32_t FallbackFont = 3;
    static constexpr int32_t WrapLinesPerPage = 200;

    explicit GuiTextBox(const InterfaceLevel* layout = nullptr, int32_t recordIndex = RuntimeIndex);

    void Init() override;
    void Update(int32_t dtMs, int32_t, int32_t) override { Animate(dtMs); }
    void Animate(int32_t dtMs) override;
    void Draw(int32_t x, int32_t y) override;
    void SetPosition(float x, float y, bool keepAreaRight, bool keepAreaBottom) override;
    float GetX() const override { return posX; }
    float GetY() const override { return posY; }
    float GetContentWidth() const override;
    float GetHeight() const override;
    void RefreshTexts() override;

    // An owned text is copied.
    void Setup(const char* text, int32_t fontMode, int32_t vAlign, int32_t hAlign, int32_t faceBase,
               bool ownsText, int32_t colour, bool marquee, bool fixedHeight, bool shadow);
    void SetArea(float left, float top, float right, float bottom);
    void SetText(const char* text);

    // The font slot of the font mode: 0 font 3, 1 font 2, 2 font 1, 3 and 4 themselves;
    // anything else, or a slot without a font, font 3.
    int32_t GetFont() const;
    static int32_t FontOfMode(int32_t mode);
    float GetLaidOutHeight() const { return height; }
    float GetMarqueeOffset() const { return marqueeOffset; }
    bool IsMarqueeOn() const { return marqueeOn; }
    const char* GetText() const { return text; }

    // Half the centre piece's size, measured at set-up.
    float pieceW = 0, pieceH = 0;
    float scale = 1.0f;
    float zoomStart = 1.0f;
    float alpha = 1.0f;
    int32_t textOffsetX = 0, textOffsetY = 0;

private:
    int32_t TextWidth() const;
    void DrawFrame(float ox, float oy);
    void DrawText(int32_t x, int32_t y, int32_t w, int32_t h, const TextLayout* layout);

    float posX = 0, posY = 0;
    float height = 0;
    const char* text = nullptr;
    std::string ownText;
    int32_t fontMode = 0;
    int32_t vAlign = 0, hAlign = 0;
    TouchRect area{0, 0, 0, 0};
    bool ownsText = false;
    int32_t faceBase = 0;
    int32_t colour = 0;
    bool marquee = false;
    bool fixedHeight = false;
    bool shadow = false;
    float marqueeOffset = 0;
    int32_t marqueeWait = 0;
    bool marqueeOn = false;
};
