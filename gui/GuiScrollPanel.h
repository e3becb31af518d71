#pragma once
// The container of a menu page: it owns the elements after its layout record, stacks them
// vertically, lets a finger drag a scrollable content up and down with easing, and gates
// touches: its children react only while it holds a press that began inside it. Lists and
// groups are its sub-containers and take the buttons and text boxes that follow them.
#include "gui/GuiElement.h"
#include "gui/TouchManager.h"

#include <memory>
#include <vector>

class GuiGroup;
class GuiList;

class GuiScrollPanel : public GuiElement {
public:
    enum DragState : int32_t { Idle = 0, Pressed = 1, Dragging = 4 };
    // A finger moving further than this vertically scrolls and cancels the presses.
    static constexpr float DragThreshold = 5.0f;
    static constexpr float DragGain = 1.4f;
    static constexpr float EaseFactor = 0.33333334f;
    // Auto-scrolling speed in units per millisecond.
    static constexpr float AutoScrollSpeed = 0.03f;

    explicit GuiScrollPanel(const InterfaceLevel* layout = nullptr,
                            int32_t recordIndex = RuntimeIndex);
    ~GuiScrollPanel() override;

    void Init() override;
    void Update(int32_t dtMs, int32_t x, int32_t y) override;
    void Animate(int32_t dtMs) override;
    void Draw(int32_t x, int32_t y) override;
    void HandleTouch() override { HandleTouchAt(0, 0); }
    void Reset() override;
    void SetInactive() override;
    float GetX() const override { return x; }
    float GetY() const override { return y; }
    GuiElement* FindByValue(int32_t wanted) override;
    // Hand a button or a text box to the last sub-container; without one it is destroyed.
    void AddChild(GuiElement* child) override;
    void AddTextChild(GuiElement* child) override;
    float GetContentWidth() const override { return width; }
    float GetHeight() const override { return height; }
    void RefreshTexts() override;

    // Each takes ownership.
    void AddList(GuiList* list);
    void AddGroup(GuiGroup* group);
    void AddSprite(GuiElement* sprite);
    // Map views, sliders and puzzle boards: placed over the whole panel.
    void AddBoxElement(GuiElement* element);
    void RemoveChild(GuiElement* child);
    bool HasSubContainer() const { return !subContainers.empty(); }
    // The groups and lists that take buttons and text boxes, in the order they came.
    const std::vector<GuiElement*>& GetSubContainers() const { return subContainers; }
    // Destroys the run-time children, clears the others' and scrolls back to the top.
    void Clear();
    // The content starts just below the bottom edge.
    void ScrollToStart() { base = height; }
    // Scrolls the content up while no finger holds it; true once it has scrolled out.
    bool AutoScroll(int32_t dtMs);

    float GetBase() const { return base; }
    float GetTarget() const { return target; }
    float GetEased() const { return eased; }
    float GetContentHeight() const { return contentHeight; }
    int32_t GetDragState() const { return dragState; }
    bool IsScrollable() const { return scrollable; }

private:
    // A page drawn at an offset (a card in a list) is touched at that offset too, as its buttons
    // are.
    void HandleTouchAt(int32_t ox, int32_t oy);
    // The last sub-container, or null after destroying the child that none can take.
    GuiElement* TakerOf(GuiElement* child);
    void Press(TouchManager::Slot* slot);
    void Drag();
    void Commit();

    float x = 0, y = 0, width = 0, height = 0;
    float contentHeight = 0;
    float target = 0;
    float base = 0;
    float dragStart = 0;
    float range = 0;
    std::vector<GuiElement*> subContainers;
    std::vector<std::unique_ptr<GuiElement>> children;
    int32_t dragState = Idle;
    TouchManager::Slot* touch = nullptr;
    int32_t pointerId = TouchManager::NoPointer;
    bool scrollable = false;
    float eased = 0;
};
