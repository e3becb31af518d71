/*
 * Counts game steps towards a period and fires script hooks, sharing the player controller's shown
 * timer with other timers. LoadProperties has to run first, because it creates the hooks and joins
 * the update list. From then on Update advances elapsedMs, while SetEnabled restarts it and
 * SetHidden only changes what the HUD shows.
 */
#include "game/objects/TriggerTimer.h"

#include "engine/core/PooledString.h"
#include "engine/core/TextTable.h"
#include "game/characters/Player.h"
#include "game/characters/PlayerController.h"
#include "game/objects/Trigger.h"
#include "game/script/EntityScriptHooks.h"
#include "gui/GameScreens.h"
#include "world/World.h"

TriggerTimer::TriggerTimer(const LevelTypeDesc* typeRecord) : WorldObject(typeRecord) {}

TriggerTimer::~TriggerTimer() {
    PlayerController* controller = PlayerController::GetInstance();
    // Another timer may have taken the display since, so it is cleared only while it still points
    // here.
    if (controller && controller->shownTimer == this) controller->SetShownTimer(nullptr);
    if (hooks) hooks->Clear();
}

const PooledString* TriggerTimer::GetTypeName() const {
    static const PooledString name("TriggerTimer");
    return &name;
}

void TriggerTimer::Show(const TriggerTimer* timer) {
    if (PlayerController* controller = PlayerController::GetInstance())
        controller->SetShownTimer(timer);
}

void TriggerTimer::LoadProperties() {
    static const PooledString timeKey("time");
    static const PooledString showKey("ShowOnScreen");
    static const PooledString nameKey("nameTextID");
    WorldObject::LoadProperties();
    GetIntProperty(timeKey, durationMs);
    GetBoolProperty(showKey, showOnScreen);
    PooledString captionName;
    GetStringProperty(nameKey, captionName);
    const TextTable* texts = TextTable::GetInstance();
    captionTextId = texts ? texts->GetIndexByName(captionName) : NoCaption;
    // Any negative index from the lookup is folded into NoCaption, leaving one value to test for.
    if (captionTextId < 0) captionTextId = NoCaption;
    ReadStateProperties();
    World* world = World::GetInstance();
    hooks = std::make_unique<EntityScriptHooks>(world ? world->GetLuaHost() : nullptr);
    hooks->Bind(this);
    SetUpdating(true);
}

void TriggerTimer::Update(uint32_t stepMs) {
    if (GameScreens::Get().IsPopupVisible()) return;
    const Player* player = Trigger::WorldPlayer();
    if (player && (player->IsDying() || player->IsDead())) return;
    // Summed wide: a period near the int32 limit does not overflow the count.
    const int64_t counted = int64_t(elapsedMs) + int64_t(stepMs);
    // With durationMs 1000 and elapsedMs 990, a step of 16 gives 1006: the event fires and the
    // count restarts at 0, dropping the extra 6. A period of 0 fires on each counted step.
    if (counted < durationMs) {
        elapsedMs = int32_t(counted);
        return;
    }
    if (hooks) hooks->Fire(OnTimerEvent);
    elapsedMs = 0;
    if (showOnScreen) Show(nullptr);
}

void TriggerTimer::SetEnabled(bool enable) {
    WorldObject::SetEnabled(enable);
    if (!enable) return;
    if (hooks) hooks->Fire(OnEnableEvent);
    elapsedMs = 0;
    if (showOnScreen) Show(this);
}

void TriggerTimer::SetHidden(bool hidden) {
    WorldObject::SetHidden(hidden);
    if (!showOnScreen) return;
    // Hiding a timer that is not the shown one must not clear the display of another.
    const PlayerController* controller = PlayerController::GetInstance();
    if (!hidden)
        Show(this);
    else if (controller && controller->shownTimer == this)
        Show(nullptr);
}
