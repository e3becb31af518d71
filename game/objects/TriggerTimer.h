#pragma once
// A placed, invisible timer (type "TriggerTimer"): while enabled it counts game time and fires
// "OnTimer" every time its period has passed. Enabling it restarts the count and fires
// "OnEnable". A timer may be shown on the HUD (the last one to ask wins). The count waits while a
// popup is open and while the player is dying or dead.
#include "world/WorldObject.h"

#include <cstdint>
#include <memory>

class EntityScriptHooks;

class TriggerTimer : public WorldObject {
public:
    static constexpr int32_t NoCaption = -1;
    static constexpr int32_t OnTimerEvent = 10;
    static constexpr int32_t OnEnableEvent = 13;

    explicit TriggerTimer(const LevelTypeDesc* typeRecord = nullptr);
    // Also leaves the HUD when it is the shown timer.
    ~TriggerTimer() override;

    // Reads "time", "ShowOnScreen" and "nameTextID", the common state keys, binds the script
    // hooks and joins the update list.
    void LoadProperties() override;
    // Counts the step (elapsedMs) unless a popup is open or the player is dying or dead.
    void Update(uint32_t elapsedMs) override;
    const PooledString* GetTypeName() const override;
    // Enabling (also when already enabled) fires "OnEnable", restarts the count and shows the
    // timer when it goes on screen. Disabling fires nothing and leaves the HUD's timer alone.
    void SetEnabled(bool enable) override;
    // Hiding takes the timer off the HUD when it is shown there; showing puts it on.
    void SetHidden(bool hidden) override;

    // The countdown the HUD shows: running (enabled), its length and the time run so far (ms),
    // and the text id of its caption.
    bool IsRunning() const { return IsEnabled(); }
    int32_t GetRemainingMs() const { return durationMs - elapsedMs; }
    bool ShowsOnScreen() const { return showOnScreen; }
    EntityScriptHooks* GetHooks() const { return hooks.get(); }

    int32_t durationMs = 0;
    int32_t elapsedMs = 0;
    int32_t captionTextId = NoCaption;

private:
    // The HUD's shown timer becomes timer (null hides it).
    static void Show(const TriggerTimer* timer);

    std::unique_ptr<EntityScriptHooks> hooks;
    bool showOnScreen = false;
};
