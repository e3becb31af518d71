#pragma once
// A sub-container of a scroll panel: buttons and text boxes in a column, a row or on top of each
// other. It runs the press logic of its buttons and keeps the selection of selectable ones; as a
// collapsible section its first button is a header that opens and closes it, and an open section
// taller than its box scrolls with a finger and shows a scroll thumb.
#include "gui/GuiElement.h"

#include <memory>
#include <vector>

class GuiButton;
class GuiTextBox;

class GuiGroup : public GuiElement {
public:
    enum Layout : int32_t { Column = 0, Row = 1, Stacked = 2 };
    static constexpr float NoTouchY = -1.0f;
    // The space below the first button of a column.
    static constexpr float FirstButtonGap = 8.0f;
    static constexpr int32_t ThumbEntry = 5;
    static constexpr int32_t ThumbFrame = 115;
    static constexpr const char* OpenSound = "sfx_ui_open";

    explicit GuiGroup(const InterfaceLevel* layout = nullptr, int32_t recordIndex = RuntimeIndex);
    ~GuiGroup() override;

    void Init() override;
    void Update(int32_t dtMs, int32_t x, int32_t y) override;
    void Animate(int32_t dtMs) override;
    void Draw(int32_t x, int32_t y) override;
    void HandleTouch() override;
    void Reset() override;
    void ClearRuntimeChildren() override;
    void SetInactive() override;
    void SetEnabled(bool on) override;
    void SetPosition(float px, float py, bool, bool) override {
        x = px;
        y = py;
    }
    GuiElement* FindByValue(int32_t wanted) override;
    // Takes ownership of a button.
    void AddChild(GuiElement* child) override;
    // Takes ownership of a text box.
    void AddTextChild(GuiElement* child) override;
    float GetHeight() const override { return contentHeight; }
    void RefreshTexts() override;

    // A run-time group's settings.
    void Setup(bool isCollapsible, int32_t layoutMode, int32_t buttonMode);
    void SetRect(float left, float top, float right, float bottom);
    // A selectable button of the group was clicked: it becomes the only selected one.
    void SelectButton(GuiButton* button);

    bool IsCollapsible() const { return collapsible; }
    bool IsCollapsed() const { return collapsed; }
    // Opens or folds a collapsible group from the code, as its header's click does.
    void SetCollapsed(bool on) { collapsed = on; }
    float GetScroll() const { return scroll; }
    float GetContentWidthLaidOut() const { return contentWidth; }
    const std::vector<GuiElement*>& GetSelection() const { return selection; }
    // The buttons and text boxes in the order they were added.
    const std::vector<GuiElement*>& GetChildren() const { return children; }

private:
    bool ShowsHeaderOnly() const {
        return layoutMode == Column && collapsible && collapsed && HasButtons();
    }
    bool HasButtons() const { return !buttons.empty(); }
    void PressButtons(int32_t dtMs, int32_t ox, int32_t oy);
    void ToggleHeader();
    void LayOut(int32_t dtMs, int32_t ox, int32_t oy);
    void DrawThumb();

    std::vector<std::unique_ptr<GuiButton>> buttons;
    std::vector<std::unique_ptr<GuiTextBox>> textBoxes;
    std::vector<GuiElement*> children;
    float x = 0, y = 0;
    float width = 0, height = 0;
    float scroll = 0;
    float lastTouchY = NoTouchY;
    float contentHeight = 0;
    float contentWidth = 0;
    bool collapsible = false;
    bool collapsed = false;
    int32_t layoutMode = Column;
    int32_t buttonMode = 0;
    std::vector<GuiElement*> selection;
};
