// The gameplay state's step and frame: which modal layer runs, whether the world runs under it,
// and what is drawn over or in place of the scene.
#include "app/game/GS_GamePlay.h"

#include "app/android/HostCalls.h"
#include "app/game/Game.h"
#include "engine/core/System.h"
#include "engine/core/Vec3.h"
#include "game/ai/Npc.h"
#include "game/characters/Actor.h"
#include "game/characters/ControllerMath.h"
#include "game/characters/Player.h"
#include "game/characters/PlayerController.h"
#include "game/objects/InteractionTrigger.h"
#include "game/objects/LevelDef.h"
#include "game/quests/AchievementManager.h"
#include "game/quests/Quest.h"
#include "game/script/LuaManager.h"
#include "gui/FloatingTextManager.h"
#include "gui/GuiLevelManager.h"
#include "gui/HintTicker.h"
#include "gui/InputState.h"
#include "gui/InterfaceManager.h"
#include "gui/SpriteBank.h"
#include "gui/TouchManager.h"
#include "gui/hud/Minimap.h"
#include "gui/menus/LevelUpMenu.h"
#include "gui/menus/MessagePanelMenu.h"
#include "gui/menus/MissionCompleteMenu.h"
#include "gui/menus/Popup.h"
#include "gui/menus/ProductStoreMenu.h"
#include "gui/menus/QuestOfferMenu.h"
#include "gui/menus/TutorialMenu.h"
#include "render/driver/PostEffect.h"
#include "render/driver/Renderer.h"
#include "scene/graph/CameraNode.h"
#include "scene/graph/RenderScene.h"
#include "sound/SoundManager.h"
#include "store/IAPCatalogue.h"
#include "world/World.h"

namespace {

// From this player level on a level-up also asks for the first-quest hint.
constexpr int32_t QuestHintLevelAbove = 2;

template <class T>
T* MenuOf() {
    InterfaceManager* menus = InterfaceManager::GetInstance();
    return menus ? menus->Find<T>() : nullptr;
}

int32_t StepMs() {
    const Game* game = Game::GetInstance();
    return game ? game->GetStepMs() : Game::NominalStepMs;
}

bool PlayerIsDown(const PlayerController* controller) {
    const auto* actor =
        controller ? dynamic_cast<const Actor*>(controller->GetControlledPlayer()) : nullptr;
    return actor && (actor->IsDying() || actor->IsDead());
}

// The red, green and blue bytes of an ARGB word as shares of 255.
Vec3 FocusOutlineColour(uint32_t argb) {
    constexpr float ByteScale = 1.0f / 255.0f;
    return {float((argb >> 16) & 0xFFu) * ByteScale, float((argb >> 8) & 0xFFu) * ByteScale,
            float(argb & 0xFFu) * ByteScale};
}

Renderer* ActiveRenderer() {
    System* system = System::GetInstance();
    return system ? system->GetRenderer() : nullptr;
}

Popup* VisiblePopup() {
    Popup* popup = Popup::GetInstance();
    return popup && popup->IsVisible() ? popup : nullptr;
}

void HideAdBanner() {
    if (!GS_GamePlay::adBannerShown) return;
    GS_GamePlay::adBannerShown = false;
    HostHideAds();
}

} // namespace

void GS_GamePlay::SetHudMode(int32_t mode) {
    if (mode == HudPlaying) HideAdBanner();
    if (mode == hudMode) return;
    hudMode = mode;
    ClearInput();
}

void GS_GamePlay::ClearInput() {
    if (TouchManager* touches = TouchManager::GetInstance()) touches->ClearTouches();
    if (InputState* input = InputState::GetInstance()) input->Clear();
}

void GS_GamePlay::RunStep() {
    // The shader clock runs on while the store or a popup holds the rest of the step.
    if (Renderer* renderer = ActiveRenderer()) renderer->AdvanceShaderClock(StepMs());
    // The World's passes count the application's step, which slow motion stretches.
    if (World* world = World::GetInstance()) world->logicStepMs = StepMs();
    // What the host's billing reported since the last step: lists, then purchases.
    if (IAPCatalogue* catalogue = IAPCatalogue::GetInstance()) catalogue->OnItemListReceived();
    // A purchase's coin change fades on the HUD that the menus and popups draw under them.
    if (PlayerController* controller = PlayerController::GetInstance())
        controller->AdvanceCoinChange(StepMs());
    if (UpdateStoreOrPopup()) return;
    if (CheckVersionOnce()) return;
    if (AchievementManager* achievements = AchievementManager::GetInstance()) {
        if (achievements->Update(StepMs()) != 0) return;
    }
    // The layouts' tweens run in every mode; the player's HUD animates only while it shows.
    if (GuiLevelManager* layouts = GuiLevelManager::GetInstance()) layouts->Update();
    UpdateFade(StepMs());
    if (FloatingTextManager* texts = FloatingTextManager::GetInstance()) texts->Update(StepMs());
    if (cinematic) UpdateCinematic(StepMs());
    UpdateMode();
    UpdateWorldAndPanels();
}

bool GS_GamePlay::UpdateStoreOrPopup() {
    if (storeOpen) {
        ProductStoreMenu* store = MenuOf<ProductStoreMenu>();
        if (!store || store->Update(StepMs()) == Menu::Finished || !storeOpen) {
            storeOpen = false;
            HideAdBanner();
            if (InterfaceManager* menus = InterfaceManager::GetInstance()) menus->ClearEvents();
            ClearInput();
        }
        if (Popup* popup = VisiblePopup()) popup->Update();
        return true;
    }
    if (Popup* popup = VisiblePopup()) {
        popup->Update();
        return true;
    }
    return false;
}

void GS_GamePlay::UpdateMode() {
    ShowResultFollowUp();
    PlayerController* controller = PlayerController::GetInstance();
    if (controller && hudMode == HudPlaying && !questPanelActive) {
        if (!tutorialShowing || tutorialKeepsPlaying) controller->Update();
        if (!tutorialShowing) {
            // The controller's HUD update has the teleport button's part here.
            HandleQuestTeleportButton(StepMs());
            if (hintTicker) hintTicker->Update(StepMs());
            if (questHintPending != 0 && IsFadeFinished() && !QuestRuns()) CheckFirstQuestHint();
            if (questTeleportPending && IsFadeFinished()) CompleteQuestTeleport();
        } else {
            UpdateTutorial();
        }
    } else if (tutorialShowing && hudMode != HudLevelUp) {
        if (controller && tutorialKeepsPlaying) controller->Update();
        UpdateTutorial();
    } else if ((questPanelActive && !questPanelSuspended && !questOfferMode) ||
               hudMode == HudPlaying || hudMode == HudMessage || hudMode == HudDeathCamera) {
        if (hudMode == HudDeathCamera && !VisiblePopup()) UpdateDeathCamera(StepMs());
    } else if (InterfaceManager* menus = InterfaceManager::GetInstance();
               menus && menus->Update(StepMs()) == 1) {
        SetHudMode(PlayerIsDown(controller) ? HudDeathCamera : HudPlaying);
        questPanelSuspended = false;
        ClearInput();
    }
}

void GS_GamePlay::UpdateTutorial() {
    TutorialMenu* tutorial = MenuOf<TutorialMenu>();
    if (tutorial && tutorial->Update(StepMs()) != Menu::Finished) return;
    if (!tutorial || !tutorial->HasQueuedEntry()) {
        tutorialShowing = false;
        tutorialPage = -1;
        return;
    }
    // The prompt that waited comes back: the finger and keys of the closed one are forgotten.
    tutorialPage = tutorial->GetTop();
    tutorialKeepsPlaying = TutorialMenu::KeepsPlaying(tutorialPage);
    ClearInput();
}

bool GS_GamePlay::ShowTutorialIfNew(int32_t n) {
    if (!IsTutorialNew(tutorialsShown, tutorialMode != 0, n)) return false;
    ShowTutorialOnce(n);
    return true;
}

bool GS_GamePlay::WorldRuns() const {
    if (hudMode == HudMenu || hudMode == HudEquipment || hudMode == HudLevelUp) return false;
    if (questPanelActive) return false;
    return !tutorialShowing || tutorialKeepsPlaying || firstWorldUpdate;
}

// Positional sounds are heard from where the camera stands, as it stands after the world's step.
void GS_GamePlay::PlaceListenerAtCamera() {
    const RenderScene* scene = RenderScene::GetCurrent();
    const CameraNode* camera = scene ? scene->GetCamera() : nullptr;
    SoundManager* sounds = SoundManager::GetInstance();
    if (!camera || !sounds) return;
    const Vec3& at = camera->GetWorldPosition();
    const Vec3 forward = camera->GetWorldForward();
    const Vec3 up = camera->GetWorldUp();
    SonraEngine& engine = sounds->GetEngine();
    engine.Set3DListenerPosition(at.x, at.y, at.z);
    engine.Set3DListenerOrientation(forward.x, forward.y, forward.z, up.x, up.y, up.z);
}

void GS_GamePlay::UpdateWorldAndPanels() {
    if (WorldRuns()) {
        firstWorldUpdate = false;
        // The NPCs count their update steps of each frame afresh.
        Npc::npcUpdateStepCount = 0;
        if (World* world = World::GetInstance()) world->Update(!worldFrozen);
        PlaceListenerAtCamera();
        UpdateMessage(StepMs());
        if (countdownActive) UpdateCountdown(StepMs());
    } else if (questPanelActive && !questPanelSuspended) {
        if (questOfferMode) {
            if (QuestOfferMenu* screen = MenuOf<QuestOfferMenu>()) screen->Update(StepMs());
        } else if (MissionCompleteMenu* screen = MenuOf<MissionCompleteMenu>()) {
            screen->Update(StepMs());
        }
    }
    PlayerController* controller = PlayerController::GetInstance();
    const bool hudUp = controller && hudMode == HudPlaying && !questPanelActive;
    if (Minimap* minimap = Minimap::GetInstance()) {
        if (hudUp) {
            minimap->Update();
        } else {
            minimap->ResetUpdateCounter();
        }
    }
    // On foot or from the saddle.
    if (hudUp && !cinematic && controller->IsAiming()) controller->PlaceAimModel();
    if (hudUp) UpdateHudLayer();
    ShowPendingLevelUp();
}

void GS_GamePlay::ShowPendingLevelUp() {
    // The screen waits for the cinematic and every script thread to end.
    if (!levelUpPending || cinematic) return;
    World* world = World::GetInstance();
    const LuaManager* host = world ? world->GetLuaHost() : nullptr;
    if (host && host->AnyThreadActive()) return;
    levelUpPending = false;
    SetHudMode(HudLevelUp);
    if (LevelUpMenu* screen = MenuOf<LevelUpMenu>()) screen->Prepare();
    if (SoundManager* sound = SoundManager::GetInstance())
        sound->PlaySound("sfx_ui_quest_level_up", 0.0f, 0.0f, 0.0f);
    if (InterfaceManager* menus = InterfaceManager::GetInstance())
        menus->RequestPush(LevelUpMenu::Id);
    Quest::StoreActiveLinkerName(Quest::runningMainQuest);
    Quest::PickRandomAvailableQuest();
    const auto* player = world ? dynamic_cast<const Player*>(world->GetPlayer()) : nullptr;
    if (player && player->level > QuestHintLevelAbove) questHintPending = 1;
}

void GS_GamePlay::Render() {
    // Nothing is drawn after an interruption until an update has counted.
    if (warmUp && warmUpCounter <= 0) return;
    const int32_t shownMode = hudMode;
    if (warmUp) hudMode = HudPlaying;
    if (storeOpen) {
        if (ProductStoreMenu* store = MenuOf<ProductStoreMenu>()) store->Draw(0, 0);
        if (Popup* popup = VisiblePopup()) popup->Draw();
    } else {
        DrawLayers();
    }
    if (warmUp) {
        hudMode = shownMode;
        ++warmUpCounter;
        if (warmUpCounter > WarmUpLastCount) warmUp = false;
    }
}

void GS_GamePlay::DrawLayers() {
    InterfaceManager* menus = InterfaceManager::GetInstance();
    if (tutorialShowing) {
        if (hudMode == HudLevelUp) {
            DrawScene();
        } else if (TutorialMenu* tutorial = MenuOf<TutorialMenu>()) {
            tutorial->Draw(0, 0);
        }
    } else if (hudMode == HudMenu || hudMode == HudEquipment) {
        if (menus) menus->Draw();
    } else {
        DrawScene();
    }
    if (hudMode == HudFastTravel || hudMode == HudAreaTravel || hudMode == HudTitle ||
        hudMode == HudLevelUp) {
        if (menus) menus->Draw();
    } else if (hudMode == HudDeathCamera) {
        DrawDeathMessage();
    }
    if (questPanelActive && !questPanelSuspended) {
        if (questOfferMode) {
            if (QuestOfferMenu* screen = MenuOf<QuestOfferMenu>()) screen->Draw(0, 0);
        } else if (MissionCompleteMenu* screen = MenuOf<MissionCompleteMenu>()) {
            screen->Draw(0, 0);
        }
    }
    // What is batched so far goes out before the popup, and the popup in a batch of its own.
    SpriteBank* sprites = SpriteBank::GetInstance();
    if (sprites) sprites->FlushAll();
    if (AchievementManager* achievements = AchievementManager::GetInstance()) {
        achievements->DrawPopup();
        if (sprites) sprites->FlushAll();
    }
    if (Popup* popup = VisiblePopup()) popup->Draw();
    if (sprites) sprites->FlushAll();
    if (Renderer* renderer = ActiveRenderer()) renderer->ResumeColorOverride();
}

void GS_GamePlay::DrawScene() {
    if (const LevelDef* def = LevelDef::GetCurrent(); def && def->IsPlayable()) DrawWorldMarkers();
    Renderer* renderer = ActiveRenderer();
    // No effect is set up yet: the scene is drawn straight into the frame.
    PostEffect* chain = postEffects[0].get();
    if (renderer && chain) renderer->BeginPostEffects(chain, Rect());
    // The focus entity's model is outlined (it marks itself while drawing) in the focus colour.
    if (renderer) renderer->SetRimLightColor(FocusOutlineColour(focusColour));
    if (World* world = World::GetInstance()) world->Render();
    if (renderer && chain) renderer->ApplyPostEffects();
    // The HUD is drawn in 2D over the frame's own target.
    if (renderer) {
        renderer->SetActiveRenderTarget(nullptr);
        renderer->SuspendColorOverride();
    }
    PlayerController* controller = PlayerController::GetInstance();
    if (controller && hudMode == HudPlaying && !cinematic && !storeOpen && !questPanelActive) {
        InteractionTrigger::DrawActiveText();
        controller->DrawControls();
        DrawHudLayer();
    }
    if (cinematic) DrawCinematicRace();
    if (countdownActive) DrawCountdownText();
    // Damage numbers and loot texts, projected through the camera the world was drawn with.
    if (FloatingTextManager* texts = FloatingTextManager::GetInstance()) texts->Draw();
    DrawMessage();
    if (cinematic) DrawCinematic();
    DrawFade();
    if (showFrameCounter) frameRateDisplay.Draw();
}
