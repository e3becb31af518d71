#pragma once
// The clickable element: a face of nine sprite pieces that stretches to any size, up to three
// icons, a localised label that scrolls sideways when too wide, corner badges, and the press
// rules that turn a touch into a click. A push button posts itself to the interface manager's
// event list; a selectable one asks its list to select it. Lists and groups run the press logic.
#include "gui/GuiElement.h"
#include "gui/TouchManager.h"

#include <cstdint>
#include <string>

class GlesSprite;

class GuiButton : public GuiElement {
public:
    enum State : int32_t { Idle = 0, Pressed = 1, Inactive = 2, Clicked = 3, Selected = 4 };
    enum Mode : int32_t { PushButton = 0, Selectable = 1 };
    static constexpr int32_t NoIcon = -1;
    static constexpr int32_t NoText = -1;
    // Faces from this base on come from the second face sprite.
    static constexpr int32_t SecondFaceSprite = 1000;
    static constexpr int32_t PieceCount = 9;
    // A press this short clicks wherever it is released; one longer ends when it slides out.
    static constexpr int32_t TapMs = 99;
    static constexpr int32_t SlideOutMs = 100;
    static constexpr int32_t MarqueePause = 5;
    static constexpr int32_t MarqueePauseMs = 2000;
    static constexpr const char* SelectSound = "sfx_ui_select";

    // Built from a layout record (Init follows), or at run time with a null layout.
    GuiButton(const InterfaceLevel* layout = nullptr, int32_t recordIndex = RuntimeIndex);

    void Init() override;
    void Animate(int32_t dtMs) override;
    void Draw(int32_t x, int32_t y) override { DrawEx(x, y, false); }
    void Reset() override;
    void SetInactive() override;
    void SetPosition(float x, float y, bool keepAreaRight, bool keepAreaBottom) override;
    void SetGeometry(float x, float y, float width, float height) override;
    float GetX() const override { return posX; }
    float GetY() const override { return posY; }
    void FitToContent() override;
    float GetContentWidth() const override;
    float GetHeight() const override;
    void RefreshTexts() override;
    void MarkSelected() override { state = Selected; }

    void SetupWithTextId(int32_t iconA, int32_t iconB, int32_t iconC, int32_t iconSprite,
                         int32_t aux, int32_t textId, int32_t faceBase, int32_t pressedBase,
                         int32_t value, bool ownsLabel, int32_t altA = NoIcon,
                         int32_t altB = NoIcon, int32_t altC = NoIcon);
    // A null label is none; an owned label is copied.
    void Setup(int32_t iconA, int32_t iconB, int32_t iconC, int32_t iconSprite, int32_t aux,
               const char* label, int32_t faceBase, int32_t pressedBase, int32_t value,
               bool ownsLabel, int32_t altA = NoIcon, int32_t altB = NoIcon, int32_t altC = NoIcon);
    void SetTextId(int32_t id);
    // New face bases (a locked card's look); the current base follows the face.
    void SetFaceBases(int32_t face, int32_t pressed) {
        faceBase = currentBase = face;
        pressedBase = pressed;
    }
    void SetCaption(const char* text);
    void SetCaption2(const char* text, bool alt);
    void SetMarker(bool on) { showMarker = on; }
    void SetArea(const TouchRect& rect) { area = rect; }
    void SetMode(int32_t buttonMode) { mode = buttonMode; }

    // The press logic of one step; (x, y) moves the touch box (lists pass 0, 0).
    using GuiElement::HandleTouch;
    void HandleTouch(float x, float y, int32_t stepMs);
    // Draws the face, icons, label and badges; pressedIcon shows icon B one frame on.
    void DrawEx(int32_t x, int32_t y, bool pressedIcon);

    // Places the face, icons and label again in the button's area (after a change of scale).
    void Layout();
    // The face base drawn now: the pressed one while pressed, a fixed one while selected.
    int32_t GetDrawnFaceBase() const;
    int32_t GetLabelFont() const;
    int32_t GetLabelColor() const;
    static GlesSprite* FaceSprite(int32_t base);

    int32_t GetState() const { return state; }
    // The pointer of the touch that presses the button.
    int32_t GetPointer() const { return pointerId; }
    int32_t GetTextId() const { return textId; }
    int32_t GetMode() const { return mode; }
    int32_t GetCurrentBase() const { return currentBase; }
    int32_t GetPressedBase() const { return pressedBase; }
    const char* GetLabel() const { return label; }
    const TouchRect& GetTouchRect() const { return touchRect; }
    float GetWidth() const { return width; }
    float GetMarqueeOffset() const { return marqueeOffset; }
    bool IsMarqueeOn() const { return marqueeOn; }
    int32_t GetAux() const { return aux; }

    // The halves of the face's three columns and rows, measured at set-up.
    float leftW = 0, midW = 0, rightW = 0;
    float topH = 0, midH = 0, bottomH = 0;
    float scale = 1.0f;
    float alpha = 1.0f;
    int32_t dx = 0, dy = 0;

private:
    void Click();
    void Release();
    float LabelWidth(int32_t limit) const;
    void DrawFace(float ox, float oy, float cx, float cy);
    void DrawIcons(float ox, float oy, float cx, float cy, bool pressedIcon);
    void DrawLabel(float ox, float oy, float cx, float cy);
    void DrawCaptions(float ox, float oy, float cx, float cy);

    int32_t faceBase = 0;
    int32_t pressedBase = 0;
    int32_t currentBase = 0;
    float posX = 0, posY = 0;
    float width = 0, height = 0;
    int32_t icons[3] = {NoIcon, NoIcon, NoIcon};
    int32_t altIcons[3] = {NoIcon, NoIcon, NoIcon};
    int32_t aux = 0;
    int32_t textId = NoText;
    int32_t iconSprite = 0;
    int32_t state = Idle;
    TouchManager::Slot* touch = nullptr;
    int32_t pointerId = TouchManager::NoPointer;
    TouchRect area{0, 0, 0, 0};
    TouchRect touchRect{0, 0, 0, 0};
    float cols = 0, rows = 0;
    float labelX = 0, labelY = 0;
    float faceX = 0, faceY = 0, rightX = 0, rightY = 0;
    float iconAX = 0, iconAY = 0, iconBX = 0, iconBY = 0;
    int32_t mode = PushButton;
    const char* label = nullptr;
    std::string ownLabel;
    bool ownsLabel = false;
    std::string caption, caption2;
    bool hasCaption = false, hasCaption2 = false;
    bool caption2Alt = false;
    bool showMarker = false;
    float marqueeOffset = 0;
    int32_t marqueeTime = 0;
    bool marqueeOn = false;
    int32_t held = 0;
};
