/*
 * Builds a menu screen from layout records and passes updates, drawing and resets to its scroll
 * panels. Records are read in order: a panel record opens a container, and the records after it go
 * into that container until the next panel. The page owns the panels, while the element table only
 * borrows pointers, indexed by record. Run-time additions look up their container through that
 * table, hand the new element over and then lay the page out with an update of 0 ms.
 */
#include "gui/GuiPage.h"

#include "engine/core/Log.h"
#include "gui/GuiButton.h"
#include "gui/GuiGroup.h"
#include "gui/GuiList.h"
#include "gui/GuiPageKinds.h"
#include "gui/GuiScrollPanel.h"
#include "gui/GuiSlider.h"
#include "gui/GuiSprite.h"
#include "gui/GuiTextBox.h"
#include "gui/InterfaceLevel.h"

GuiPage::GuiPage() : GuiElement(PageType, nullptr, RuntimeIndex) {}

// Defined here because the header only declares GuiScrollPanel, and the owning pointers need the
// full type to destroy it.
GuiPage::~GuiPage() = default;

void GuiPage::Update(int32_t dtMs, int32_t x, int32_t y) {
    for (const std::unique_ptr<GuiScrollPanel>& panel : containers)
        if (panel->IsVisible())
            panel->Update(dtMs, x + static_cast<int32_t>(offsetX),
                          y + static_cast<int32_t>(offsetY));
}

void GuiPage::Animate(int32_t dtMs) {
    for (const std::unique_ptr<GuiScrollPanel>& panel : containers)
        if (panel->IsVisible()) panel->Animate(dtMs);
}

void GuiPage::Draw(int32_t x, int32_t y) {
    for (const std::unique_ptr<GuiScrollPanel>& panel : containers)
        if (panel->IsVisible())
            panel->Draw(x + static_cast<int32_t>(offsetX), y + static_cast<int32_t>(offsetY));
}

TouchManager::Slot* GuiPage::FindPageTouch() {
    // The page's own rectangle is set again on each call, so the search covers the whole screen
    // whatever it held before.
    rect = ScreenRect;
    TouchManager* touches = TouchManager::GetInstance();
    return touches ? touches->FindTouchInRect(rect, TouchManager::Down) : nullptr;
}

void GuiPage::Reset() {
    // Hidden panels are included here and in the two methods below, so one that is shown later has
    // the current state and texts.
    for (const std::unique_ptr<GuiScrollPanel>& panel : containers) panel->Reset();
}

void GuiPage::SetInactive() {
    for (const std::unique_ptr<GuiScrollPanel>& panel : containers) panel->SetInactive();
}

void GuiPage::RefreshTexts() {
    for (const std::unique_ptr<GuiScrollPanel>& panel : containers) panel->RefreshTexts();
}

GuiScrollPanel* GuiPage::LastContainer() const {
    return containers.empty() ? nullptr : containers.back().get();
}

void GuiPage::BuildFromLevel(const InterfaceLevel* level) {
    // A page is built once; building again starts from an empty page.
    elements.clear();
    // Destroying the panels would leave the table's pointers dangling, which is why the table is
    // emptied as well.
    containers.clear();
    // A record that builds nothing is not stored, but the later ones keep their own record number
    // as index.
    for (int32_t i = 0; i < level->GetRecordCount(); ++i)
        if (GuiElement* element = Build(level, i)) Store(i, element);
    Update(0, 0, 0);
}

GuiElement* GuiPage::Build(const InterfaceLevel* level, int32_t i) {
    const int16_t type = level->GetType(i);
    if (type == InterfaceLevel::ScrollPanelRecord) {
        auto* panel = new GuiScrollPanel(level, i);
        panel->Init();
        // From here on this panel is the last container, the one that the following records go
        // into.
        containers.emplace_back(panel);
        return panel;
    }
    if (type < InterfaceLevel::SpriteRecord || type > InterfaceLevel::SliderRecord ||
        type == InterfaceLevel::SkippedRecord)
        return nullptr;
    GuiScrollPanel* panel = LastContainer();
    const bool needsSubContainer =
        type == InterfaceLevel::ButtonRecord || type == InterfaceLevel::TextBoxRecord;
    // Sprites, groups, lists and sliders need only a panel; buttons and text boxes also need a
    // group or list inside it. A layout must therefore name the group or list before its buttons.
    if (!panel || (needsSubContainer && !panel->HasSubContainer())) {
        LogPrintf("gui: layout record %d (type %d) has no container and is skipped", i, type);
        return nullptr;
    }
    GuiElement* element = nullptr;
    // In each case Init runs before the panel gets the element. For a list this matters because
    // Init sets the cell size and counts from which SetRect works out the gaps.
    switch (type) {
    case InterfaceLevel::SpriteRecord:
        element = new GuiSprite(level, i);
        element->Init();
        panel->AddSprite(element);
        break;
    case InterfaceLevel::GroupRecord: {
        auto* group = new GuiGroup(level, i);
        group->Init();
        panel->AddGroup(group);
        element = group;
        break;
    }
    case InterfaceLevel::ButtonRecord:
        element = new GuiButton(level, i);
        element->Init();
        panel->AddChild(element);
        break;
    case InterfaceLevel::TextBoxRecord:
        element = new GuiTextBox(level, i);
        element->Init();
        panel->AddTextChild(element);
        break;
    case InterfaceLevel::ListRecord: {
        auto* list = new GuiList(level, i);
        list->Init();
        panel->AddList(list);
        element = list;
        break;
    }
    case InterfaceLevel::SliderRecord:
        element = new GuiSlider(level, i);
        element->Init();
        panel->AddBoxElement(element);
        break;
    default:
        // The HUD's kinds; a type nothing named builds no element.
        if (GuiPageKinds::Constructor make = GuiPageKinds::Find(type)) {
            element = make(level, i);
            element->Init();
            panel->AddBoxElement(element);
        }
        break;
    }
    return element;
}

void GuiPage::Store(int32_t record, GuiElement* element) {
    // Storing records 0 and 3 gives a table of four with null at 1 and 2. Records at the end that
    // made no element lie outside the table, and GetElement returns null for both.
    if (static_cast<int32_t>(elements.size()) <= record) elements.resize(record + 1, nullptr);
    elements[record] = element;
}

GuiElement* GuiPage::GetElement(int32_t record) const {
    return record >= 0 && record < GetElementCount() ? elements[record] : nullptr;
}

const std::vector<GuiElement*>* GuiPage::GetSelectionList(int32_t record) const {
    GuiElement* element = GetElement(record);
    if (!element) return nullptr;
    // The type is compared before each cast, since static_cast checks nothing itself. The caller
    // gets the element's own vector, not a copy, so it sees later changes and must not keep the
    // pointer once the page is built again.
    if (element->GetType() == GroupType) return &static_cast<GuiGroup*>(element)->GetSelection();
    if (element->GetType() == ListType) return &static_cast<GuiList*>(element)->GetSelection();
    return nullptr;
}

void GuiPage::ClearScrollPanel(int32_t record) {
    GuiElement* element = GetElement(record);
    // A record number that is not a scroll panel is ignored.
    if (!element || element->GetType() != ScrollPanelType) return;
    static_cast<GuiScrollPanel*>(element)->Clear();
}

GuiElement* GuiPage::Target(int32_t container) const {
    // A number that is not negative is a record index, not a count of panels: if records 0 and 5
    // are panels, the second one is reached with 5.
    return container < 0 ? LastContainer() : GetElement(container);
}

GuiElement* GuiPage::ChildTarget(int32_t container) const {
    GuiElement* target = Target(container);
    if (!target) return nullptr;
    switch (target->GetType()) {
    case ScrollPanelType:
        // An empty panel is refused here, though AddGroup accepts it; adding a group first makes
        // it usable for buttons and text boxes.
        return static_cast<GuiScrollPanel*>(target)->HasSubContainer() ? target : nullptr;
    case GroupType:
    case ListType:
        return target;
    default:
        return nullptr;
    }
}

// Takes over the button in either case: it goes to the target, or is deleted when there is none.
// Callers must use the returned pointer, which is null after a failure, and not the one they
// passed in.
GuiButton* GuiPage::AddBuiltButton(int32_t container, GuiButton* button) {
    GuiElement* target = ChildTarget(container);
    if (!target) {
        LogPrintf("gui: no list or group in container %d for a button", container);
        delete button;
        return nullptr;
    }
    target->AddChild(button);
    // Places the new button at once, so it has its geometry before the next timed step; no time
    // passes for the elements.
    Update(0, 0, 0);
    return button;
}

GuiButton* GuiPage::AddButton(int32_t container, int32_t iconA, int32_t iconB, int32_t iconC,
                              int32_t iconSprite, int32_t aux, int32_t textId, int32_t faceBase,
                              int32_t pressedBase, int32_t value, bool ownsText, int32_t altA,
                              int32_t altB, int32_t altC) {
    // The button is set up completely before it is added, because adding it also runs a layout.
    auto* button = new GuiButton();
    button->SetupWithTextId(iconA, iconB, iconC, iconSprite, aux, textId, faceBase, pressedBase,
                            value, ownsText, altA, altB, altC);
    return AddBuiltButton(container, button);
}

GuiButton* GuiPage::AddButtonEx(int32_t container, int32_t iconA, int32_t iconB, int32_t iconC,
                                int32_t iconSprite, int32_t aux, const char* text, int32_t faceBase,
                                int32_t pressedBase, int32_t value, bool ownsText, int32_t altA,
                                int32_t altB, int32_t altC) {
    auto* button = new GuiButton();
    // Differs from AddButton only in taking the text itself in place of a text id.
    button->Setup(iconA, iconB, iconC, iconSprite, aux, text, faceBase, pressedBase, value,
                  ownsText, altA, altB, altC);
    return AddBuiltButton(container, button);
}

GuiGroup* GuiPage::AddGroup(int32_t container, bool collapsible, int32_t layoutMode,
                            int32_t buttonMode) {
    // Uses Target and not ChildTarget, because a group goes straight into a panel; the number of a
    // list or another group is refused.
    GuiElement* target = Target(container);
    if (!target || target->GetType() != ScrollPanelType) {
        LogPrintf("gui: no scroll panel %d for a group", container);
        return nullptr;
    }
    auto* group = new GuiGroup();
    group->Setup(collapsible, layoutMode, buttonMode);
    static_cast<GuiScrollPanel*>(target)->AddGroup(group);
    Update(0, 0, 0);
    return group;
}

GuiTextBox* GuiPage::AddTextBox(int32_t container, const char* text, int32_t fontMode,
                                int32_t vAlign, int32_t hAlign, int32_t faceBase, bool ownsText,
                                int32_t colour, bool marquee, bool fixedHeight, bool shadow) {
    // The target is looked up before the box is created, so a failure leaves nothing to delete.
    GuiElement* target = ChildTarget(container);
    if (!target) {
        LogPrintf("gui: no list or group in container %d for a text box", container);
        return nullptr;
    }
    auto* box = new GuiTextBox();
    box->Setup(text, fontMode, vAlign, hAlign, faceBase, ownsText, colour, marquee, fixedHeight,
               shadow);
    // The target takes the box over; the pointer returned below is for changing it, not for
    // deleting it.
    target->AddTextChild(box);
    Update(0, 0, 0);
    return box;
}
