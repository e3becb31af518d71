/*
 * Turns a click on a debug button into the flip of a switch or into one call on the renderer.
 * Update looks at the back request first, then feeds the step's events one at a time to
 * HandleEvent until that returns false. HandleEvent tells the buttons apart by text id alone. The
 * switches live outside this class, so they keep their value after the menus close.
 */
#include "gui/menus/DebugToggleMenu.h"

#include "engine/core/System.h"
#include "fx/particles/ParticleManager.h"
#include "game/ai/Npc.h"
#include "gui/GuiLevel.h"
#include "gui/GuiSettings.h"
#include "gui/InterfaceManager.h"
#include "gui/menus/InventoryMenu.h"
#include "gui/menus/MenuServices.h"
#include "render/driver/Renderer.h"
#include "sound/SoundManager.h"

namespace {

Renderer* GetRenderer() {
    // Null while there is no System, so callers test the result before using it.
    System* system = System::GetInstance();
    return system ? system->GetRenderer() : nullptr;
}

// Music stops at once when its switch goes off; switching it on starts nothing.
void StopMusicAtOnce() {
    if (SoundManager* sounds = SoundManager::GetInstance()) sounds->StopMusic(0, true);
}

} // namespace

int32_t DebugToggleMenu::Update(int32_t dtMs) {
    MenuServices& game = MenuServices::Get();
    if (game.IsAdBannerShown()) game.HideAdBanner();
    Menu::Update(dtMs);
    InterfaceManager* menus = InterfaceManager::GetInstance();
    // A back request wins over clicks: the events of this step are not looked at.
    if (game.TakeBackRequest()) {
        if (menus) menus->RequestPop();
        return Finished;
    }
    for (int32_t i = 0; i < GetEventCount(); ++i)
        if (!HandleEvent(GetEvent(i))) break;
    return Finished;
}

bool DebugToggleMenu::HandleEvent(const GuiElement* clicked) {
    InterfaceManager* menus = InterfaceManager::GetInstance();
    const int32_t textId = TextIdOf(clicked);
    if (textId == BackButtonText) {
        if (menus) menus->RequestPop();
        return false;
    }
    if (!GetGuiSettings().debugMenus) return true;
    // Stays true even when the renderer or particle manager is absent, so a known button closes
    // the menus either way.
    bool flipped = true;
    // The text id is turned into a table index: 612 - 610 = 2 picks hook 1. DebugHookCount must
    // not exceed the six entries of HookOfText.
    if (textId >= FirstHookText && textId < FirstHookText + Renderer::DebugHookCount) {
        if (Renderer* renderer = GetRenderer())
            renderer->RunDebugHook(HookOfText[textId - FirstHookText]);
    } else if (textId == ReloadTechniquesText) {
        if (Renderer* renderer = GetRenderer()) renderer->ReloadTechniques();
    } else if (textId == ParticlesText) {
        if (ParticleManager* particles = ParticleManager::GetInstance())
            particles->enabled = !particles->enabled;
    } else if (textId == SoundText) {
        SoundEnabled = !SoundEnabled;
        if (!SoundEnabled) StopMusicAtOnce();
    } else if (textId == MusicText) {
        MusicEnabled = !MusicEnabled;
        if (!MusicEnabled) StopMusicAtOnce();
    } else if (textId == NpcFreezeText) {
        Npc::npcFreeze = !Npc::npcFreeze;
    } else if (textId == HudText) {
        SetHudEnabled(!IsHudEnabled());
    } else if (textId == NpcHideText) {
        Npc::npcHide = !Npc::npcHide;
    } else if (textId == FreePurchasesText) {
        InventoryMenu::freePurchases = !InventoryMenu::freePurchases;
    } else {
        flipped = false;
    }
    if (flipped && menus) menus->RequestCloseAll();
    return true;
}
