/*
 * Runs the stack of open menus, with stack changes deferred to a fixed point of the step. Requests
 * leave the stack alone and store a command; Update updates the open menus, ends a finished
 * transition and only then runs the command, so a menu may ask for its own closing from inside its
 * update. top and previous are indices into the stack, which holds plain pointers to menus owned
 * by the menus vector. A push finds its menu by id, so LoadLevels or AddMenu has to come first.
 */
#include "gui/InterfaceManager.h"

#include "engine/core/DataPack.h"
#include "engine/core/Log.h"
#include "gui/GuiPage.h"
#include "gui/HudNotificationQueue.h"
#include "gui/InputState.h"
#include "gui/TouchManager.h"
#include "sound/SoundManager.h"

#include <cstdio>

// Members are destroyed in reverse order of declaration, so the menus and their pages go before
// the layouts.
InterfaceManager::~InterfaceManager() = default;

void InterfaceManager::LoadLevels(MenuFactory buildMenus) {
    // The layouts are read first because each menu's CreatePage comes back to this manager for one
    // of them.
    ReadLevels();
    BuildMenus(buildMenus);
    stack.clear();
    top = previous = NoMenu;
    transition = NoTransition;
    menuMusic = NoMusic;
    levelsLoaded = true;
}

void InterfaceManager::ReadLevels() {
    levels.clear();
    DataPack pack;
    if (!pack.Open(PackName)) {
        LogPrintf("gui: no pack %s: the menus have empty pages", PackName);
        return;
    }
    // File n lands at index n - 1 while none is missing. Without file 3, file 4 takes index 2
    // instead of 3.
    for (int32_t n = 1; n <= LevelFileCount; ++n) {
        char name[64];
        std::snprintf(name, sizeof name, LevelNameFormat, n);
        MemLinkStream* entry = pack.OpenEntryByName(PooledString(name));
        if (!entry) {
            // The later layouts take lower indices.
            LogPrintf("gui: layout %s is missing", name);
            continue;
        }
        auto level = std::make_unique<InterfaceLevel>();
        // A damaged layout is still added with the whole records it has, so the indices after it
        // do not move.
        if (!level->Parse(*entry)) LogPrintf("gui: layout %s is damaged", name);
        levels.push_back(std::move(level));
        pack.CloseEntry();
    }
    pack.Close();
}

void InterfaceManager::BuildMenus(MenuFactory build) {
    menus.clear();
    if (build) menus = build();
    for (const std::unique_ptr<Menu>& menu : menus) menu->CreatePage();
}

std::unique_ptr<GuiPage> InterfaceManager::CreatePage(int32_t levelIndex) const {
    auto page = std::make_unique<GuiPage>();
    if (levelIndex >= 0 && levelIndex < static_cast<int32_t>(levels.size()))
        page->BuildFromLevel(levels[levelIndex].get());
    return page;
}

Menu* InterfaceManager::FindMenu(int32_t id) const {
    for (const std::unique_ptr<Menu>& menu : menus)
        if (menu->GetId() == id) return menu.get();
    return nullptr;
}

void InterfaceManager::Clear() {
    stack.clear();
    events.clear();
    menus.clear();
    levels.clear();
    top = previous = NoMenu;
    pending = NoCommand;
    levelsLoaded = false;
}

// There is one slot for the command and one for the id, so a later request replaces an earlier one
// that has not run yet.
void InterfaceManager::RequestPush(int32_t menuId) {
    DropQueuedNotifications();
    requestedId = menuId;
    pending = PushCommand;
}

void InterfaceManager::RequestReplace(int32_t menuId) {
    DropQueuedNotifications();
    requestedId = menuId;
    pending = ReplaceCommand;
}

void InterfaceManager::DropQueuedNotifications() {
    // What play announced is stale once a menu comes up.
    if (HudNotificationQueue* notifications = HudNotificationQueue::GetInstance())
        notifications->ClearPending();
}

void InterfaceManager::RequestPop() {
    if (TouchManager* touches = TouchManager::GetInstance()) touches->ClearTouches();
    if (InputState* input = InputState::GetInstance()) input->Clear();
    pending = PopCommand;
    // With one menu left this pop closes the last one, so the game's sound comes back at the
    // request, before the menu has left.
    if (stack.size() == 1) {
        StopMenuMusic();
        ResumeGameSounds();
    }
}

void InterfaceManager::RequestCloseAll() {
    StopMenuMusic();
    ResumeGameSounds();
    pending = CloseAllCommand;
}

void InterfaceManager::ResumeGameSounds() {
    if (SoundManager* sounds = SoundManager::GetInstance()) {
        sounds->ResumeMusic();
        sounds->ResumeSounds();
    }
}

void InterfaceManager::DoCloseAll() {
    stack.clear();
    top = previous = NoMenu;
    transition = ClosedAll;
    // This also discards a request still waiting for a transition, since direct callers do not
    // pass through RunPending.
    pending = CommandDone;
}

void InterfaceManager::StopMenuMusic() {
    if (menuMusic < 0) return;
    // The emitter fades out; its play id goes with the sound manager's next clean-up.
    if (SoundManager* sounds = SoundManager::GetInstance())
        sounds->StopSound(menuMusic, MenuMusicFadeSeconds);
    menuMusic = NoMusic;
}

bool InterfaceManager::ShouldStartMenuMusic() const {
    if (isMainQuestRunning && isMainQuestRunning()) return false;
    // The ClosedAll mark counts as a transition here and stays until a later push has ended or the
    // levels are loaded again.
    return menuMusic == NoMusic && transition == NoTransition;
}

int32_t InterfaceManager::Update(int32_t stepMs) {
    // Both results are taken before they are combined; a joined condition would skip the covered
    // menu's update while the top one still runs.
    const bool topDone = top < 0 || stack[top]->Update(stepMs) == Menu::Finished;
    const bool previousDone = previous < 0 || stack[previous]->Update(stepMs) == Menu::Finished;
    if (topDone && previousDone && (transition == PushRunning || transition == PopRunning))
        EndTransition();
    RunPending();
    return top < 0 ? 1 : 0;
}

void InterfaceManager::EndTransition() {
    // For a pop, top moves down before the states are set: with two menus it goes from 1 to 0,
    // menu 0 becomes active and the resize drops the one that left. After a push the size already
    // fits.
    if (transition == PopRunning) --top;
    if (top >= 0) stack[top]->SetState(Menu::Active);
    if (previous >= 0) stack[previous]->SetState(Menu::Hidden);
    stack.resize(top + 1);
    previous = NoMenu;
    transition = NoTransition;
}

void InterfaceManager::RunPending() {
    if (pending == NoCommand || pending == CommandDone) return;
    // A replace runs at once; the other commands wait for a running push.
    if (previous >= 0 && pending != ReplaceCommand) return;
    switch (pending) {
    case PushCommand:
        Push();
        break;
    case PopCommand:
        if (top >= 0) {
            // The leaving menu stays on the stack, still updated and drawn, until EndTransition
            // removes it.
            stack[top]->SetState(Menu::Leaving);
            transition = PopRunning;
        }
        break;
    case CloseAllCommand:
        DoCloseAll();
        break;
    case ReplaceCommand:
        Replace();
        break;
    default:
        break;
    }
    pending = CommandDone;
}

void InterfaceManager::Push() {
    Menu* menu = FindMenu(requestedId);
    if (!menu) return;
    stack.push_back(menu);
    // previous takes the old top before top moves: the first menu gives previous -1 and top 0, the
    // second previous 0 and top 1.
    previous = top;
    top = static_cast<int32_t>(stack.size()) - 1;
    if (previous >= 0) stack[previous]->SetState(Menu::Covered);
    menu->SetState(Menu::Entering);
    transition = PushRunning;
}

void InterfaceManager::Replace() {
    Menu* menu = FindMenu(requestedId);
    if (!menu) return;
    if (top < 0) {
        stack.push_back(menu);
        top = 0;
    } else {
        stack[top] = menu;
    }
    // Both states are set in one step, so the page is reset but no transition is started or waited
    // for. The stack keeps its depth, and the menu replaced is told nothing.
    menu->SetState(Menu::Entering);
    menu->SetState(Menu::Active);
}

void InterfaceManager::Draw() {
    if (top >= 0) stack[top]->Draw(0, 0);
    if (previous >= 0) stack[previous]->Draw(0, 0);
}

void InterfaceManager::RefreshAllTexts() {
    for (const std::unique_ptr<Menu>& menu : menus) menu->RefreshTexts();
}
