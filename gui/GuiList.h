#pragma once
// A grid of cells: children left to right in rows of a fixed number of columns and rows per
// page, pages side by side turned by horizontal swipes with an easing slide and page dots below;
// or one long grid without paging. It runs the press logic of its buttons, gives them its button
// mode and keeps the selection of selectable ones.
#include "gui/GuiElement.h"

#include <memory>
#include <vector>

class GuiButton;

class GuiList : public GuiElement {
public:
    enum Swipe : int32_t { SwipeNone = -1, SwipeUndecided = 0, SwipeNext = 1, SwipePrevious = 2 };
    // A finger within this many units of where it was first seen has not swiped.
    static constexpr float SwipeThreshold = 10.0f;
    static constexpr float NoTouchX = -1.0f;
    static constexpr int32_t DotEntry = 5;
    static constexpr int32_t DotFrame = 26;
    static constexpr int32_t CurrentDotFrame = 27;

    explicit GuiList(const InterfaceLevel* layout = nullptr, int32_t recordIndex = RuntimeIndex);
    ~GuiList() override;

    void Init() override;
    void Update(int32_t dtMs, int32_t x, int32_t y) override;
    void Animate(int32_t dtMs) override;
    void Draw(int32_t x, int32_t y) override;
    void HandleTouch() override;
    void Reset() override;
    void ClearRuntimeChildren() override;
    void SetInactive() override;
    // The labels of the cells follow the texts of the current language.
    void RefreshTexts() override;
    void SetPosition(float x, float y, bool, bool) override;
    float GetX() const override { return posX; }
    float GetY() const override { return posY; }
    // Takes ownership of the child.
    void AddChild(GuiElement* child) override;
    void AddTextChild(GuiElement* child) override;
    float GetContentWidth() const override { return width; }
    float GetHeight() const override { return contentHeight; }

    // The scroll panel's rectangle: size, swipe area and cell gaps.
    void SetRect(const TouchRect& area);
    // An item card; destroyed by ClearRuntimeChildren.
    void AddItem(GuiElement* item);
    void SelectItem(GuiElement* child);
    GuiElement* FindItemByValue(int32_t wanted) const;
    void ScrollToItem(const GuiElement* child);
    void ResetScroll();
    // Slides to page n (the page index follows at once).
    void ShowPage(int32_t n);

    void SetCellLayout(float cellWidth, float cellHeight, int32_t columns, int32_t rowsPerPage);
    void SetButtonMode(int32_t buttonMode) { buttonModeWord = buttonMode; }
    void SetPaged(bool paged) { noPaging = paged ? 0 : 1; }

    int32_t GetPage() const { return page; }
    int32_t GetPageCount() const { return pageCount; }
    int32_t GetSwipe() const { return swipe; }
    float GetShownOffset() const { return shown; }
    float GetTargetOffset() const { return target; }
    const std::vector<GuiElement*>& GetDisplay() const { return display; }
    const std::vector<GuiElement*>& GetSelection() const { return selection; }

    bool clip = true;

private:
    void Track(float px, int32_t pointer);
    void Release();
    void Slide(int32_t dtMs);
    void LayOut(int32_t dtMs);
    void DrawDots();

    std::vector<std::unique_ptr<GuiElement>> buttons;
    // The buttons among them, whose press logic the list runs.
    std::vector<GuiButton*> pressable;
    std::vector<std::unique_ptr<GuiElement>> textBoxes;
    std::vector<GuiElement*> items;
    std::vector<GuiElement*> display;
    float posX = 0, posY = 0;
    float width = 0, height = 0;
    float contentHeight = 0;
    float cellW = 0, cellH = 0;
    int32_t cols = 1, rows = 1;
    float hgap = 0, vgap = 0;
    int32_t buttonModeWord = 0;
    int32_t noPaging = 0;
    float target = 0, shown = 0;
    TouchRect touchRect{0, 0, 0, 0};
    int32_t page = 0, pageCount = 0;
    float lastX = NoTouchX;
    float startX = 0;
    bool inactive = false;
    float drag = 0;
    int32_t swipe = SwipeNone;
    int32_t dotX = 0, dotY = 0;
    int32_t clipExtra = 0;
    bool centre = false;
    int32_t pointerId = -1;
    std::vector<GuiElement*> selection;
};
