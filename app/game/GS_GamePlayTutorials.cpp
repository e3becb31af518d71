// The tutorial prompts' entry points: a prompt by index, a slot's prompt once, and the clean-up.
#include "app/game/GS_GamePlay.h"

#include "game/characters/ControllerMath.h"
#include "gui/InterfaceManager.h"
#include "gui/menus/TutorialMenu.h"

namespace {

// The tutorial prompt of each once-slot.
constexpr int32_t SlotEntries[GS_GamePlay::TutorialSlotCount] = {9,  10, 12, 13, 14, 15, 16, 17,
                                                                 21, 19, 18, 20, 3,  42, 47, 54};

TutorialMenu* Tutorials() {
    InterfaceManager* menus = InterfaceManager::GetInstance();
    return menus ? menus->Find<TutorialMenu>() : nullptr;
}

} // namespace

void GS_GamePlay::ShowTutorial(int32_t entry) {
    TutorialMenu* tutorial = Tutorials();
    // A prompt the stack drops (full, or not in the table) leaves the shown one as it was.
    if (tutorial && !tutorial->Push(entry)) return;
    tutorialShowing = true;
    tutorialPage = entry;
    tutorialKeepsPlaying = TutorialMenu::KeepsPlaying(entry);
    if (tutorial) tutorial->Prepare();
}

void GS_GamePlay::ShowTutorialOnce(int32_t n) {
    // A slot outside the table names no entry. A slot shown before stays shown: the prompts
    // that offer the cover, use and mount tutorials ask every step.
    if (n < 0 || n >= TutorialSlotCount || !IsTutorialNew(tutorialsShown, tutorialMode != 0, n))
        return;
    if (const TutorialMenu* tutorial = Tutorials(); tutorial && tutorial->HasQueuedEntry()) return;
    ShowTutorial(SlotEntries[n]);
    tutorialsShown |= 1u << n;
}

void GS_GamePlay::CleanTutorials() {
    tutorialShowing = false;
    tutorialPage = -1;
    if (InterfaceManager* menus = InterfaceManager::GetInstance()) menus->DoCloseAll();
    if (TutorialMenu* tutorial = Tutorials()) tutorial->Clear();
}
