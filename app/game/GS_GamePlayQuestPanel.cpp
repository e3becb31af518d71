// The quest screens' entry points (the offer, the finished and the stopped quest), the objective
// the play follows, the quest-teleport button that goes to it, and the first-quest hint.
#include "app/game/GS_GamePlay.h"

#include "app/game/Game.h"
#include "game/characters/Actor.h"
#include "game/characters/PlayerController.h"
#include "game/objects/MapRoutes.h"
#include "game/quests/Quest.h"
#include "game/quests/QuestLinker.h"
#include "game/quests/QuestStep.h"
#include "game/script/LuaManager.h"
#include "gui/GlesSprite.h"
#include "gui/GuiLevelManager.h"
#include "gui/InterfaceManager.h"
#include "gui/SpriteBank.h"
#include "gui/TouchManager.h"
#include "gui/menus/MissionCompleteMenu.h"
#include "sound/SoundManager.h"
#include "world/World.h"

namespace {

constexpr int32_t QuestScreenMenu = 25;
// The quest teleport: its switch, its key zone, its button frames and its fade-out.
constexpr size_t QuestTeleportSwitch = 9;
constexpr int32_t TeleportKey = 4;
constexpr int32_t ButtonFrame = 189;
constexpr int32_t PressedFrame = 119;
constexpr int32_t TeleportFadeKind = 2;
constexpr int32_t TeleportFadeMs = 1000;
constexpr float TeleportFadeStrength = 1.0f;
const char* const SelectSound = "sfx_ui_select";
// Each map icon has three button animations; the objective's is the second.
constexpr int32_t AnimsPerIcon = 3;
// Added to three times the quest's icon number: icon 4 plays animation 13.
constexpr int32_t ObjectiveAnim = 1;
constexpr int32_t FirstQuestHintLevel = 1;
// The on-foot HUD layout's record whose sprite sheet the button shows (the minimap's) and the
// record whose box it is centred in.
constexpr int32_t ButtonSheetRecord = 20;
constexpr int32_t ButtonBoxRecord = 70;
constexpr float HalfUnit = 0.5f;

MissionCompleteMenu* MissionScreen() {
    InterfaceManager* menus = InterfaceManager::GetInstance();
    return menus ? menus->Find<MissionCompleteMenu>() : nullptr;
}

void StopAiming() {
    PlayerController* controller = PlayerController::GetInstance();
    if (controller && controller->IsAiming()) controller->StopAiming();
}

void SaveProgress() {
    if (Game* game = Game::GetInstance()) game->SaveProgress(true);
}

void FireOnVisibility(Quest* quest) {
    if (quest) quest->FireOnVisibility();
}

// The teleport key's zone and the touch claimed by it in one of the states.
const TouchManager::Slot* TeleportTouch(int32_t stateMask) {
    TouchManager* touches = TouchManager::GetInstance();
    const TouchKeyZone* zone = touches ? touches->FindKeyZoneByKey(TeleportKey) : nullptr;
    const TouchManager::Slot* touch =
        zone ? touches->FindClaimedTouch(TeleportKey, stateMask, 0) : nullptr;
    // The claimed touch must still lie inside the zone. A finger that slides off shows no pressed
    // frame, and lifting it there does not teleport.
    return touch && zone->rect.Holds(touch->curX, touch->curY) ? touch : nullptr;
}

} // namespace

// Clears what an earlier quest left behind before the screen is requested, so the screen never
// opens on an old result. The linker is kept because OnQuestOfferClosed and StartAcceptedQuest act
// on it later.
void GS_GamePlay::ShowQuestInterface(QuestLinker* linker) {
    ClearInput();
    questResult = 0;
    questPanelSuspended = false;
    questEnded = false;
    questFinished = false;
    hudMode = HudMenu;
    questPanelLinker = linker;
    questOfferMode = true;
    questPanelActive = true;
    if (InterfaceManager* menus = InterfaceManager::GetInstance())
        menus->RequestPush(QuestScreenMenu);
}

// Outside the tutorial this only records the end and prepares the mission-complete screen; the
// quest's own Finish is not called here. In a tutorial no screen follows, so Finish is called
// directly.
void GS_GamePlay::FinishQuest(QuestLinker* linker) {
    questFinished = true;
    questEnded = true;
    questPanelLinker = linker;
    questOfferMode = false;
    ClearInput();
    StopAiming();
    if (tutorialMode == 0) {
        questPanelActive = true;
        questPanelSuspended = false;
        if (MissionCompleteMenu* screen = MissionScreen()) screen->Prepare();
        return;
    }
    // Tutorial quests skip the mission-complete screen.
    QuestLinker::questLevelFlag = 1;
    if (linker && linker->quest) linker->quest->Finish();
    // The result is read after Finish has run. The world stays frozen only when there is a linker
    // and the result is 1; otherwise no screen would come along to release it.
    if (!questPanelLinker || QuestLinker::questLevelResult != 1) worldFrozen = false;
}

// Unlike FinishQuest this has no tutorial branch: a stopped quest raises the panel in every mode.
// questEnded without questFinished is what tells the two apart.
void GS_GamePlay::StopQuest(QuestLinker* linker, int32_t flag) {
    questEnded = true;
    questPanelActive = true;
    questPanelLinker = linker;
    questFinished = false;
    questOfferMode = false;
    questPanelSuspended = false;
    StopAiming();
    if (MissionCompleteMenu* screen = MissionScreen()) {
        // The flag has to be set before Prepare, which builds the screen for this stop.
        screen->SetStopFlag(flag);
        screen->Prepare();
    }
    ClearInput();
}

// There are three outcomes. Accepted and confirmed outside play records the acceptance for
// StartAcceptedQuest; accepted without confirmation, or closed during play, only clears it;
// declined outside play also flushes the quest's script threads. The world is unfrozen in all
// three.
void GS_GamePlay::OnQuestOfferClosed(bool accept, bool confirm, bool save) {
    worldFrozen = false;
    questPanelActive = false;
    questPanelSuspended = false;
    ClearInput();
    if (accept && confirm && hudMode != HudPlaying) {
        offerAccepted = true;
        saveOnAccept = save;
        return;
    }
    offerAccepted = false;
    saveOnAccept = false;
    if (accept || hudMode == HudPlaying) return;
    // A declined offer's scripts must not wait on the screen that is gone.
    World* world = World::GetInstance();
    LuaManager* host = world ? world->GetLuaHost() : nullptr;
    if (host && questPanelLinker && questPanelLinker->quest)
        host->FlushThreadsOf(questPanelLinker->quest);
}

// Does nothing unless the last offer closed as accepted and confirmed. Visibility fires before the
// save, the same order as in CompleteQuestTeleport.
void GS_GamePlay::StartAcceptedQuest() {
    if (!offerAccepted) return;
    if (questPanelLinker) FireOnVisibility(questPanelLinker->quest);
    if (saveOnAccept) SaveProgress();
}

namespace {

// Starts the button's objective animation and routes the minimap to the quest.
void ShowObjective(SpriteAnimPlayer& button, const Quest* quest) {
    // Without a quest the button's animation and the minimap's route stay as they were; only
    // HideObjective clears them.
    if (!quest) return;
    button.SetAnim(quest->mapIcon * AnimsPerIcon + ObjectiveAnim, true);
    if (MapRoutes* routes = MapRoutes::GetInstance())
        routes->SetRouteTarget(quest->GetLocationPosition());
}

void HideObjective(SpriteAnimPlayer& button) {
    if (MapRoutes* routes = MapRoutes::GetInstance()) routes->ClearQuestRoute();
    button.SetAnim(SpriteAnimPlayer::Stopped, false);
}

} // namespace

// Needs the layouts and the sprite bank to be loaded, and otherwise leaves the button untouched.
// The player is built anew and stopped, so an objective set earlier shows no animation until it is
// set again.
void GS_GamePlay::PlaceQuestButton() {
    const GuiLevelManager* layouts = GuiLevelManager::GetInstance();
    const GuiLevel* layout = layouts ? layouts->GetLevel(0) : nullptr;
    const SpriteBank* bank = SpriteBank::GetInstance();
    if (!layout || !bank) return;
    questButtonAnim = SpriteAnimPlayer(
        bank->GetSprite(layout->GetWord(ButtonSheetRecord, GuiLevel::SpriteWord) + 1));
    questButtonAnim.SetAnim(SpriteAnimPlayer::Stopped, true);
    auto half = [&](int32_t word) {
        return int32_t(float(layout->GetWord(ButtonBoxRecord, word)) * HalfUnit);
    };
    // Layout words are in half units, so position and size are halved and half the size is added
    // to find the centre. An x of 200 and a width of 101 give 100 and 50, and a centre at 125.
    // Each step drops its fraction.
    questButtonAnim.SetPosition(float(half(GuiLevel::XWord) + (half(GuiLevel::WidthWord) >> 1)),
                                float(half(GuiLevel::YWord) + (half(GuiLevel::HeightWord) >> 1)));
}

// Shares the button and the minimap route with SetLinkedQuest, so the later of the two calls
// decides what is shown. Passing null hides the objective.
void GS_GamePlay::SetCurrentStep(QuestStep* step) {
    currentQuestStep = step;
    if (step) {
        ShowObjective(questButtonAnim, step->quest);
    } else {
        HideObjective(questButtonAnim);
    }
}

void GS_GamePlay::SetLinkedQuest(QuestLinker* linker) {
    linkedQuestLinker = linker;
    if (linker) {
        ShowObjective(questButtonAnim, linker->quest);
    } else {
        HideObjective(questButtonAnim);
    }
}

// Drawing and handling both ask this, so a hidden button cannot be pressed.
bool GS_GamePlay::QuestTeleportShown() const {
    return (currentQuestStep || linkedQuestLinker) && controlSwitches[QuestTeleportSwitch] != 0;
}

void GS_GamePlay::DrawQuestTeleportButton() {
    if (!QuestTeleportShown()) return;
    GlesSprite* sprite = questButtonAnim.GetSprite();
    if (!sprite) return;
    const float x = questButtonAnim.GetX();
    const float y = questButtonAnim.GetY();
    sprite->PaintFrameF(ButtonFrame, x, y, 0);
    // The pressed frame is painted over the normal one and not in its place. Any touch state
    // counts here, while the teleport itself waits for the release.
    if (TeleportTouch(TouchManager::AnyState)) sprite->PaintFrameF(PressedFrame, x, y, 0);
}

// The release only starts the scene and the fade and marks the teleport as pending. The move
// happens in CompleteQuestTeleport.
void GS_GamePlay::HandleQuestTeleportButton(int32_t dtMs) {
    if (!QuestTeleportShown()) return;
    questButtonAnim.Update(dtMs);
    if (!TeleportTouch(TouchManager::Up)) return;
    if (SoundManager* sounds = SoundManager::GetInstance())
        sounds->PlaySound(SelectSound, 0.0f, 0.0f, 0.0f);
    SetCinematic(true, false, false);
    StartFade(TeleportFadeKind, TeleportFadeMs, TeleportFadeStrength);
    questTeleportPending = true;
}

// Ends the scene that the button began, takes the player off a mount and out of aiming, then goes
// to the objective. A linked quest takes precedence over a current step, and only one of them is
// followed.
void GS_GamePlay::CompleteQuestTeleport() {
    SetCinematic(false, false, false);
    questTeleportPending = false;
    if (PlayerController* controller = PlayerController::GetInstance()) {
        if (controller->IsRiding()) {
            controller->DismountAndReset(false);
            if (auto* actor = dynamic_cast<Actor*>(controller->GetControlledPlayer()))
                actor->ResetMotion();
        }
        if (controller->IsAiming()) controller->StopAiming();
    }
    // The local copy is needed because SetLinkedQuest(nullptr) clears the member before the linker
    // is used to load the level. The save comes after the clearing and before the load.
    if (QuestLinker* linker = linkedQuestLinker) {
        FireOnVisibility(linker->quest);
        SetLinkedQuest(nullptr);
        SaveProgress();
        linker->LoadQuestLevel();
    } else if (QuestStep* step = currentQuestStep) {
        Quest* quest = step->quest;
        SetCurrentStep(nullptr);
        FireOnVisibility(quest);
        SaveProgress();
        step->Activate();
    }
}

// The pending mark is cleared once the conditions hold, even if the hint was shown before. On
// another level, with an objective set or in the tutorial, it stays for a later check.
void GS_GamePlay::CheckFirstQuestHint() {
    const World* world = World::GetInstance();
    if (!world || world->GetLevelIndex() != FirstQuestHintLevel) return;
    if (currentQuestStep || linkedQuestLinker || tutorialMode != 0) return;
    questHintPending = 0;
    // Each hint has one bit, and the shift binds tighter than the mask. For a slot of 3, a value
    // of 8 shifts down to 1, so the hint counts as shown.
    if ((tutorialsShown >> FirstQuestHintSlot & 1u) == 0) ShowTutorialOnce(FirstQuestHintSlot);
}
