#pragma once
// The menu manager: the stack of open menus and the one pending request (push a menu by id, or
// close all), carried out by the next update. Menus are known by id here (0 title, 2 language,
// 3 pause, 7 inventory, 10 lock puzzle, ...). The menus the gameplay drives itself are built
// objects the manager owns; the others come with the menus.
#include "engine/core/InstanceHolder.h"

#include "gui/menus/Menu.h"

#include <cstdint>

class GuiElement;
#include <memory>
#include <vector>

class InterfaceManager : public InstanceHolder<InterfaceManager> {
public:
    // Reads the interface level files and builds the menus; Clear deletes them.
    void LoadLevels();
    void Clear();
    // The built menu of that id, or null (before LoadLevels, or for a menu not yet built).
    Menu* FindMenu(int32_t id) const;
    template <class T>
    T* Find() const {
        return dynamic_cast<T*>(FindMenu(T::Id));
    }

    // Runs the pending request; 1 when no menu is open.
    int32_t Update(int32_t stepMs);
    void Draw() {}

    void RequestPush(int32_t menuId);
    void RequestCloseAll();
    // Empties the stack at once, without transition.
    void DoCloseAll() { stack.clear(); }
    // The elements clicked in this step, in click order; the menu being updated reads them.
    void PushEvent(GuiElement* element) { events.push_back(element); }
    void ClearEvents() { events.clear(); }
    int32_t GetEventCount() const { return static_cast<int32_t>(events.size()); }
    // Null outside 0 .. count - 1.
    GuiElement* GetEvent(int32_t index) const {
        return index >= 0 && index < GetEventCount() ? events[index] : nullptr;
    }
    void StopMenuMusic() { menuMusic = -1; }

    // Index of the top menu, negative when none is open.
    int32_t GetTopIndex() const { return static_cast<int32_t>(stack.size()) - 1; }
    // The top menu's id, or -1.
    int32_t GetTopMenuId() const { return stack.empty() ? -1 : stack.back(); }
    bool IsMenuOpen() const { return !stack.empty(); }
    bool AreLevelsLoaded() const { return levelsLoaded; }
    int32_t GetMenuMusic() const { return menuMusic; }

private:
    enum class Request { None, Push, CloseAll };

    std::vector<int32_t> stack;
    std::vector<GuiElement*> events;
    std::vector<std::unique_ptr<Menu>> menus;
    Request request = Request::None;
    int32_t requestedMenu = -1;
    int32_t menuMusic = -1;
    bool levelsLoaded = false;
};
