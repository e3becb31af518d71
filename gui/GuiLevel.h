#pragma once
// One HUD layout: a layout file whose records the gameplay draws one by one or as a whole,
// changes at run time and restores from the copy as loaded. Filled rectangles are adapted to the
// screen's pixels when loaded; sprite records may run an animation or a tween, and touch-zone
// records become key zones of the touch manager.
#include "gui/InterfaceLevel.h"
#include "render/driver/Rect.h"

#include <cstdint>
#include <memory>
#include <vector>

class GlesSprite;
class SpriteTween;
struct TextLayout;
class Stream;

// The process-wide switch of the HUD drawing; on at start.
void SetHudEnabled(bool on);
bool IsHudEnabled();

class GuiLevel : public InterfaceLevel {
public:
    // Record types of the HUD layouts.
    enum : int16_t { SpriteRecordType = 0, FilledRectRecord = 3, TouchZoneRecord = 5 };
    // Sprite record words.
    static constexpr int32_t SpriteWord = 5;
    static constexpr int32_t FrameWord = 6;
    static constexpr int32_t AnimWord = 7;
    static constexpr int32_t VisibleWord = 8;
    static constexpr int32_t BlendWord = 14;
    static constexpr int32_t FinishedWord = 15;
    static constexpr int32_t TextureWord = 16;
    static constexpr int32_t TicksWord = 17;
    static constexpr int32_t ClipWord = 21;
    static constexpr int32_t AlphaWord = 26;
    static constexpr int32_t TweenWord = 27;
    // The animation word's flags: play once and hold, play once and hide.
    static constexpr int16_t HoldLastFlag = 0x200;
    static constexpr int16_t HideAtEndFlag = 0x400;
    // Filled rectangle and touch zone words.
    static constexpr int32_t WidthWord = 5;
    static constexpr int32_t HeightWord = 6;
    static constexpr int32_t RectAlphaWord = 7;
    static constexpr int32_t RectVisibleWord = 11;
    static constexpr int32_t ZoneKeyWord = 7;
    // Text box words.
    static constexpr int32_t VAlignWord = 7;
    static constexpr int32_t HAlignWord = 8;
    static constexpr int32_t FontWord = 9;
    static constexpr int32_t TextColourWord = 11;
    static constexpr int32_t TextAlphaWord = 19;
    static constexpr int32_t MaxTextColour = 10;
    static constexpr int32_t WrapLinesPerPage = 50;
    // The record stretched on wide screens.
    static constexpr int32_t StretchedRecord = 12;
    static constexpr int32_t NoTween = -1;

    GuiLevel();
    ~GuiLevel();

    // Reads the records, multiplies the filled rectangles' position and size by screenFactor
    // (viewport pixels per virtual unit) and attaches the tweens.
    bool Parse(Stream& stream, int32_t screenFactor);

    void Draw();
    void DrawRecord(int32_t record, float x, float y);
    void DrawRecordEx(int32_t record, float x, float y, uint32_t colour, float scale);
    void DrawFilledRect(int32_t record);
    // The pixels a filled-rectangle record covers, and its ARGB colour.
    Rect GetFilledRect(int32_t record) const;
    uint32_t GetFilledColour(int32_t record) const;
    // One tick of every sprite record's animation.
    void UpdateAnimations();
    void UpdateTweens();
    // Registers (add) or removes the key zones of the zone records; never twice.
    void RegisterTouchZones(bool add);

    // Wraps the text to the record's box width and draws it in the box; the wrapped height.
    int32_t WrapAndDrawText(const char* text, int32_t record);
    // Draws a text wrapped into layout (or unwrapped for a null layout) in the record's box, with
    // the record's alignment, font, colour and alpha. Nothing for a null text.
    void DrawTextInBox(const char* text, int32_t record, const TextLayout* layout);
    // The anchored point and anchor of the record's box.
    void GetTextAnchor(int32_t record, int32_t* x, int32_t* y, int32_t* anchor) const;

    void RestoreWord(int32_t record, int32_t word) {
        SetWord(record, word, GetPristineWord(record, word));
    }
    void RestorePosition(int32_t record);
    void RestorePositions();

    bool GetVisible(int32_t record) const { return GetWord(record, VisibleWord) != 0; }
    void SetRecordFlag(int32_t record, int16_t value) { SetWord(record, VisibleWord, value); }
    void GetSpriteInfo(int32_t record, int32_t* index, int32_t* frame, int32_t* x,
                       int32_t* y) const;
    void GetPosition(int32_t record, int32_t* x, int32_t* y) const;
    // The sprite-bank sprite that the record's sprite word names, or null.
    GlesSprite* GetRecordSprite(int32_t record) const;
    SpriteTween* GetTween(int32_t record) const;
    int32_t GetTweenCount() const { return static_cast<int32_t>(tweens.size()); }

    // The horizontal stretch of the stretched record on a screen of that size, either way up.
    static float WideStretch(int32_t width, int32_t height);

private:
    void AdaptToScreen(int32_t screenFactor);
    void AttachTweens();
    void Animate(int32_t record);

    std::vector<std::unique_ptr<SpriteTween>> tweens;
};
