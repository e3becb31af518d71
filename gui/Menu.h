#pragma once
// The base of the menu screens, known by their id. A menu owns the page built from its layout;
// the interface manager tells it its state on the stack and updates and draws it. A menu's
// update returns Finished once the transition of its state is over: a menu without animation
// finishes at once.
#include <cstdint>
#include <memory>
#include <vector>

class GuiElement;
class GuiPage;

class Menu {
public:
    enum State : int32_t {
        Entering = 0,
        Active = 1,
        Covered = 2,
        Leaving = 3,
        Returning = 4,
        Hidden = 5,
    };
    static constexpr int32_t Running = 0;
    static constexpr int32_t Finished = 1;
    static constexpr int32_t NoTextId = -1;
    // The interface sounds, played at the origin without fade.
    static constexpr const char* SelectSound = "sfx_ui_select";
    static constexpr const char* BackSound = "sfx_ui_back";
    static constexpr const char* ConfirmSound = "sfx_ui_confirm";
    // The common back button's text id.
    static constexpr int32_t BackButtonText = 607;

    Menu(int32_t id, int32_t levelIndex);
    Menu(const Menu&) = delete;
    Menu& operator=(const Menu&) = delete;
    virtual ~Menu();

    // Builds the page from the menu's layout.
    virtual void CreatePage();
    // Clears the step's events and updates the page; menus read the events after it.
    virtual int32_t Update(int32_t dtMs);
    virtual void Draw(int32_t x, int32_t y);
    // Entering and returning reset the page.
    virtual void SetState(int32_t state);
    virtual int32_t GetLevelIndex() const { return levelIndex; }
    virtual int32_t GetId() const { return id; }
    virtual void RefreshTexts();

    GuiPage* GetPage() const { return page.get(); }
    // The page's element of that number, or null (also without a page), logged once for each
    // number, so that an action on a layout that lacks it is skipped.
    GuiElement* GetElement(int32_t number) const;
    // The page's first element of that type, or null.
    GuiElement* FindElementOfType(int32_t type) const;

    // A clicked element's event id: a button's text id, NoTextId for any other element.
    static int32_t TextIdOf(const GuiElement* element);
    // The text of the table, "" when it is missing.
    static const char* Text(int32_t id);
    // The elements clicked on the page being updated, in click order.
    static int32_t GetEventCount();
    static GuiElement* GetEvent(int32_t index);
    static void PlaySound(const char* label);

private:
    int32_t levelIndex;
    int32_t id;
    std::unique_ptr<GuiPage> page;
    mutable std::vector<int32_t> missingLogged;
};
