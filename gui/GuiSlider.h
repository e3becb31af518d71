#pragma once
// A horizontal slider: a knob dragged along the width of its box gives a value from 0 to 100
// percent. Menus set the value and read value, dragging and released each step. It reports the
// sprite type, as the layouts expect.
#include "gui/GuiElement.h"

class GlesSprite;

class GuiSlider : public GuiElement {
public:
    // A touch takes the knob only this close to it.
    static constexpr float GrabDistance = 20.0f;
    static constexpr int32_t DragMarkEntry = 1;
    static constexpr int32_t DragMarkFrame = 119;
    static constexpr const char* ReleaseSound = "sfx_ui_select";

    explicit GuiSlider(const InterfaceLevel* layout = nullptr, int32_t recordIndex = RuntimeIndex);

    void Init() override;
    void Update(int32_t, int32_t, int32_t) override { HandleTouch(); }
    void Draw(int32_t x, int32_t y) override;
    void HandleTouch() override;
    void SetGeometry(float gx, float gy, float w, float h) override;

    // The knob goes to v percent of the width, held on the track; v is kept as given.
    void SetValue(float v);
    float GetKnobX() const { return knobX; }
    const TouchRect& GetTouchRect() const { return touchRect; }

    float value = 0;
    bool dragging = false;
    bool released = false;

private:
    GlesSprite* Knob() const;
    float Width() const { return rect.right - rect.left; }
    void HoldKnob();

    float x = 0, y = 0;
    TouchRect touchRect{0, 0, 0, 0};
    int32_t knobFrame = 0;
    int32_t sprite = 0;
    float knobX = 0;
};
