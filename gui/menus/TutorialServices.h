#pragma once
// What the tutorial prompts ask of the game around them: the player's controls and HUD, the
// interaction icon, the gameplay state's shown-once bits, the actions some prompts perform when
// they close, and the entry points of the menus a prompt explains. The game installs its
// implementation; without one the prompts reach this base, which shows no icon, draws nothing
// and does nothing.
#include <cstdint>
#include <memory>

class TutorialServices {
public:
    // The HUD controls a prompt keeps bright above its dimming.
    enum class HudPart : int32_t {
        VirtualPad,   // at full opacity
        ActionButton, // with the interaction icon
        Minimap,
        FireButton,
        CameraDragZone, // the drag record of the current HUD layout (foot or riding)
        AimButton,
        WholeHud,
        RidingHud, // with the turbo button
        QuickItemPopup,
    };
    // The inventory's drawers a prompt keeps bright.
    enum class InventoryPart : int32_t { TutorialPanel, UpgradeGrid, Highlight, ClipStatBar };
    // The interaction icon the player controller shows: its kind (-1 none), its screen
    // position, and whether it was tapped.
    struct InteractionIcon {
        int32_t kind = -1;
        float x = 0, y = 0;
        bool tapped = false;
    };

    TutorialServices() = default;
    TutorialServices(const TutorialServices&) = delete;
    TutorialServices& operator=(const TutorialServices&) = delete;
    virtual ~TutorialServices() = default;

    static TutorialServices& Get();
    // Owns the services from now on; null removes them.
    static void Install(std::unique_ptr<TutorialServices> services);

    // The current HUD layout's word of a record (0 without a layout).
    virtual int32_t GetHudWord(int32_t /*record*/, int32_t /*word*/) const { return 0; }
    virtual InteractionIcon GetInteractionIcon() const { return {}; }
    // The HUD mode is not the playing one, or the screen fade still runs.
    virtual bool IsGameplayBusy() const { return false; }
    virtual bool IsPlayerRiding() const { return false; }
    virtual void TakeCover() {}
    // The gameplay state forgets that the once-slot was shown.
    virtual void ClearShownOnce(int32_t /*slot*/) {}
    // The blinking HUD menu button still opens the in-game menu.
    virtual void UpdateMenuButton() {}
    virtual void DrawHudPart(HudPart /*part*/) {}

    // Rewards and close actions.
    virtual void AddExperience(int32_t /*amount*/) {}
    virtual void CallHorse() {}
    // The quick-item prompt gives the pending free item, else buys the selected one.
    virtual void ConfirmQuickItem() {}
    // The quest teleport prompt starts the linked quest or activates the current step.
    virtual void ConfirmQuestTeleport() {}
    // Buys the inventory menu's selected entry (and uses it), without a price check.
    virtual void BuySelectedEntry(bool /*use*/) {}
    virtual void BuySelectedUpgrade() {}

    // The inventory menu behind the prompts: a tab rebuilt with its first entry selected (and
    // the menu updated once), the upgrade screen of the selected entry, the upgrade selection
    // of entry 15, and its drawers.
    virtual void ShowInventoryTab(int32_t /*tab*/, bool /*updateOnce*/) {}
    virtual void OpenInventoryUpgradeScreen() {}
    virtual void SelectInventoryUpgrade() {}
    virtual void DrawInventoryPart(InventoryPart /*part*/, int32_t /*argument*/) {}
    // The map menu behind the prompts.
    virtual void RefreshMap(bool /*updateOnce*/) {}
    virtual void EnterMapTutorial() {}
    virtual void FocusActiveQuest() {}
    virtual void DrawMapMarkers() {}
};
