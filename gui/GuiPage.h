#pragma once
// The root element of a menu screen, built from one layout: one element per record, each in the
// scroll panel before it (buttons and text boxes in that panel's latest list or group). Menus
// reach the elements by record index and add buttons, groups and text boxes at run time; each
// addition lays the page out again. The page's offset moves the drawing only.
#include "gui/GuiElement.h"
#include "gui/TouchManager.h"

#include <memory>
#include <vector>

class GuiButton;
class GuiGroup;
class GuiScrollPanel;
class GuiTextBox;

class GuiPage : public GuiElement {
public:
    // The area a touch anywhere on the page is looked for in.
    static constexpr TouchRect ScreenRect{0, 0, 480, 320};
    // Adds to the page's last scroll panel.
    static constexpr int32_t LastPanel = -1;

    GuiPage();
    ~GuiPage() override;

    void Update(int32_t dtMs, int32_t x, int32_t y) override;
    void Animate(int32_t dtMs) override;
    void Draw(int32_t x, int32_t y) override;
    using GuiElement::HandleTouch;
    // A touch going down anywhere on the screen, or null.
    TouchManager::Slot* FindPageTouch();
    void Reset() override;
    void SetInactive() override;
    void SetGeometry(float x, float y, float, float) override {
        offsetX = x;
        offsetY = y;
    }
    float GetX() const override { return offsetX; }
    float GetY() const override { return offsetY; }
    void RefreshTexts() override;

    void BuildFromLevel(const InterfaceLevel* level);
    // Null outside the table or where a record made no element.
    GuiElement* GetElement(int32_t record) const;
    int32_t GetElementCount() const { return static_cast<int32_t>(elements.size()); }
    int32_t GetContainerCount() const { return static_cast<int32_t>(containers.size()); }
    GuiScrollPanel* GetContainer(int32_t n) const { return containers[n].get(); }
    // The selection of a group or list element, else null.
    const std::vector<GuiElement*>* GetSelectionList(int32_t record) const;
    void ClearScrollPanel(int32_t record);

    GuiButton* AddButton(int32_t container, int32_t iconA, int32_t iconB, int32_t iconC,
                         int32_t iconSprite, int32_t aux, int32_t textId, int32_t faceBase,
                         int32_t pressedBase, int32_t value, bool ownsText, int32_t altA = -1,
                         int32_t altB = -1, int32_t altC = -1);
    GuiButton* AddButtonEx(int32_t container, int32_t iconA, int32_t iconB, int32_t iconC,
                           int32_t iconSprite, int32_t aux, const char* text, int32_t faceBase,
                           int32_t pressedBase, int32_t value, bool ownsText, int32_t altA = -1,
                           int32_t altB = -1, int32_t altC = -1);
    GuiGroup* AddGroup(int32_t container, bool collapsible, int32_t layoutMode, int32_t buttonMode);
    GuiTextBox* AddTextBox(int32_t container, const char* text, int32_t fontMode, int32_t vAlign,
                           int32_t hAlign, int32_t faceBase, bool ownsText, int32_t colour,
                           bool marquee, bool fixedHeight, bool shadow);
    GuiTextBox* AddTextBoxFront(int32_t container, const char* text, int32_t fontMode,
                                int32_t vAlign, int32_t hAlign, int32_t faceBase, bool ownsText,
                                int32_t colour, bool marquee, bool fixedHeight, bool shadow) {
        return AddTextBox(container, text, fontMode, vAlign, hAlign, faceBase, ownsText, colour,
                          marquee, fixedHeight, shadow);
    }

    float offsetX = 0, offsetY = 0;

private:
    // Element number container, or the last panel for a negative one; null when there is none.
    GuiElement* Target(int32_t container) const;
    GuiScrollPanel* LastContainer() const;
    // The target when it can take a button or a text box: a list, a group, or a panel with one.
    GuiElement* ChildTarget(int32_t container) const;
    // Builds the element of record i, or null; a built element is already in its panel.
    GuiElement* Build(const InterfaceLevel* level, int32_t record);
    void Store(int32_t record, GuiElement* element);
    GuiButton* AddBuiltButton(int32_t container, GuiButton* button);

    std::vector<std::unique_ptr<GuiScrollPanel>> containers;
    std::vector<GuiElement*> elements;
};
