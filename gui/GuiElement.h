#pragma once
// The base of every menu element: its type, its layout record, its rectangle in the 480 x 320
// GUI space, and the table of operations every container calls. Elements are owned by their
// container; layout-built ones read their words from the layout, which outlives them.
#include "gui/TouchKeyZone.h"

#include <cstdint>

class InterfaceLevel;

class GuiElement {
public:
    static constexpr int32_t RuntimeIndex = -1;
    // Element types: the layout record types, and the page.
    enum : int32_t {
        PageType = -1,
        SpriteType = 0,
        ScrollPanelType = 1,
        GroupType = 2,
        ButtonType = 3,
        MapViewType = 5,
        TextBoxType = 6,
        ListType = 7,
        PuzzleBoardType = 8,
    };

    // A layout element (Init follows construction) or, with a null layout, a run-time one.
    GuiElement(int32_t elementType, const InterfaceLevel* layout, int32_t recordIndex);
    GuiElement(const GuiElement&) = delete;
    GuiElement& operator=(const GuiElement&) = delete;
    virtual ~GuiElement() = default;

    // The operations, in their fixed order. x and y are the container's draw origin.
    virtual void Init() {}
    virtual void Update(int32_t /*dtMs*/, int32_t /*x*/, int32_t /*y*/) {}
    virtual void Animate(int32_t /*dtMs*/) {}
    virtual void Draw(int32_t /*x*/, int32_t /*y*/) {}
    virtual void HandleTouch() {}
    // Back to the idle look; containers keep their selection marks.
    virtual void Reset() {}
    // Removes the children added at run time, recursively.
    virtual void ClearRuntimeChildren() {}
    // Cancels presses while the container scrolls.
    virtual void SetInactive() {}
    virtual void SetPosition(float /*x*/, float /*y*/, bool /*keepAreaRight*/,
                             bool /*keepAreaBottom*/) {}
    virtual void SetGeometry(float /*x*/, float /*y*/, float /*width*/, float /*height*/) {}
    virtual float GetX() const { return 0; }
    virtual float GetY() const { return 0; }
    virtual int32_t GetIndex() const { return index; }
    virtual GuiElement* FindByValue(int32_t /*value*/) { return nullptr; }
    virtual void AddChild(GuiElement* /*child*/) {}
    virtual void AddTextChild(GuiElement* /*child*/) {}
    virtual int32_t GetType() const { return type; }
    virtual void SetEnabled(bool on) { enabled = on; }
    virtual TouchRect GetRect() const { return rect; }
    virtual void SetVisible(bool on) { visible = on; }
    virtual bool IsVisible() const { return visible; }
    // Sizes the element to its content before a container lays it out.
    virtual void FitToContent() {}
    virtual float GetContentWidth() const { return 0; }
    virtual float GetHeight() const { return 0; }
    // Looks localised texts up again after a language change.
    virtual void RefreshTexts() {}
    virtual void MarkSelected() {}
    virtual void SetParent(GuiElement* container) { parent = container; }

    bool IsEnabled() const { return enabled; }
    GuiElement* GetParent() const { return parent; }
    const InterfaceLevel* GetLayout() const { return layout; }

    int32_t value = 0;

    // White with int(alpha * 256) (its low 8 bits) as the alpha byte: the tint of a faded element.
    static uint32_t FadedWhite(float alpha) {
        return (static_cast<uint32_t>(static_cast<int32_t>(alpha * 256)) & 0xFF) << 24 |
               0x00FFFFFFu;
    }

protected:
    // A word of the element's own record; 0 for a run-time element.
    int16_t Word(int32_t word) const;

    int32_t type;
    int32_t index;
    const InterfaceLevel* layout;
    TouchRect rect{0, 0, 0, 0};
    bool enabled = true;
    bool visible = true;
    GuiElement* parent = nullptr;
};
