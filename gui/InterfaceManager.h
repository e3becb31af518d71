#pragma once
// The menu manager: the interface layouts, the menus built from them, the stack of open menus
// and the one pending request (push, pop, replace, close all), carried out by the next update
// after the menus' own updates. A push or pop runs a transition that ends in the first step in
// which every menu involved has finished. The elements clicked in a step are collected here for
// the menu being updated, and the menu music stops when the last menu closes.
#include "engine/core/InstanceHolder.h"

#include "gui/InterfaceLevel.h"
#include "gui/Menu.h"

#include <cstdint>
#include <memory>
#include <vector>

class GuiElement;
class GuiPage;

class InterfaceManager : public InstanceHolder<InterfaceManager> {
public:
    static constexpr const char* PackName = "interface";
    static constexpr const char* LevelNameFormat = "interface_level%d.level";
    static constexpr int32_t LevelFileCount = 38;
    static constexpr int32_t NoMenu = -1;
    static constexpr int32_t NoMusic = -1;
    static constexpr float MenuMusicFadeSeconds = 1.0f;
    // The running transition; the close-all mark keeps the menu music from starting again.
    enum Transition : int32_t { ClosedAll = -1, NoTransition = 0, PushRunning = 1, PopRunning = 2 };
    enum Command : int32_t {
        NoCommand = 0,
        PushCommand = 1,
        PopCommand = 2,
        CloseAllCommand = 3,
        ReplaceCommand = 4,
        CommandDone = -1
    };

    // The menus the stack finds by id, built once by LoadLevels; the game's table lives with
    // the menus above the toolkit.
    using MenuFactory = std::vector<std::unique_ptr<Menu>> (*)();
    // Whether a main quest runs, installed by the game; the menu music stays off while it does.
    static inline bool (*isMainQuestRunning)() = nullptr;

    InterfaceManager() = default;
    ~InterfaceManager();

    // Reads the interface layouts (a missing file shifts the later ones down), builds the menus
    // of the factory (none without one) and their pages; Clear deletes them.
    void LoadLevels(MenuFactory buildMenus);
    void Clear();
    // A page built from layout index; an empty page for an index without a layout.
    std::unique_ptr<GuiPage> CreatePage(int32_t levelIndex) const;
    // Appends a menu built elsewhere after the built ones; FindMenu takes the first of an id.
    void AddMenu(std::unique_ptr<Menu> menu) { menus.push_back(std::move(menu)); }
    // The built menu of that id, or null.
    Menu* FindMenu(int32_t id) const;
    template <class T>
    T* Find() const {
        return dynamic_cast<T*>(FindMenu(T::Id));
    }

    // Updates the top menu and a covered one, ends a finished transition, then runs the pending
    // command; 1 when no menu is open after the step.
    int32_t Update(int32_t stepMs);
    // The top menu, then the covered one.
    void Draw();
    void RefreshAllTexts();

    void RequestPush(int32_t menuId);
    void RequestPop();
    void RequestReplace(int32_t menuId);
    void RequestCloseAll();
    // Empties the stack at once, without transition.
    void DoCloseAll();
    // The elements clicked in this step, in click order; the menu being updated reads them.
    void PushEvent(GuiElement* element) { events.push_back(element); }
    void ClearEvents() { events.clear(); }
    int32_t GetEventCount() const { return static_cast<int32_t>(events.size()); }
    // Null outside 0 .. count - 1.
    GuiElement* GetEvent(int32_t index) const {
        return index >= 0 && index < GetEventCount() ? events[index] : nullptr;
    }
    // Stops the menu music when it still plays, and forgets it.
    void StopMenuMusic();
    void SetMenuMusic(int32_t playId) { menuMusic = playId; }
    bool ShouldStartMenuMusic() const;

    // Index of the top menu, negative when none is open.
    int32_t GetTopIndex() const { return top; }
    // The top menu's id, or NoMenu.
    int32_t GetTopMenuId() const { return top >= 0 ? stack[top]->GetId() : NoMenu; }
    int32_t GetStackSize() const { return static_cast<int32_t>(stack.size()); }
    Menu* GetStackMenu(int32_t index) const { return stack[index]; }
    bool IsMenuOpen() const { return top >= 0; }
    bool AreLevelsLoaded() const { return levelsLoaded; }
    int32_t GetMenuMusic() const { return menuMusic; }
    int32_t GetTransition() const { return transition; }
    int32_t GetPending() const { return pending; }

    // The loaded layouts in file order; menus build extra pages from them.
    std::vector<std::unique_ptr<InterfaceLevel>> levels;

private:
    void ReadLevels();
    void BuildMenus(MenuFactory build);
    void EndTransition();
    void RunPending();
    void Push();
    void Replace();
    // Resumes the game's music and sounds that the menus paused.
    static void ResumeGameSounds();
    // A menu request drops the banner's queued and shown notifications.
    static void DropQueuedNotifications();

    std::vector<std::unique_ptr<Menu>> menus;
    std::vector<Menu*> stack;
    std::vector<GuiElement*> events;
    int32_t top = NoMenu;
    int32_t previous = NoMenu;
    int32_t requestedId = NoMenu;
    int32_t transition = NoTransition;
    int32_t pending = NoCommand;
    int32_t menuMusic = NoMusic;
    bool levelsLoaded = false;
};
