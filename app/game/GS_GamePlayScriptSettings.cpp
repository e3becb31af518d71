// What the scripts set on the gameplay state: the start countdown, the world markers and the
// render settings.
#include "app/game/GS_GamePlay.h"
#include "game/quests/Quest.h"
#include "game/quests/QuestLinker.h"

#include "fx/particles/ParticleManager.h"
#include "game/objects/RaceDef.h"
#include "sound/SoundManager.h"

namespace {

constexpr int32_t CountdownStartMs = 4000;
// The countdown reports finished once this little is left.
constexpr int32_t CountdownFinishedMs = 1000;
// Below a whole second the start sound has played and only the rest runs out.
constexpr int32_t CountdownLastMs = 999;
constexpr int32_t MsPerSecond = 1000;
const char* const CountdownSound = "sfx_ui_race_countdown";
const char* const StartSound = "sfx_ui_race_start";

void Play(const char* label) {
    if (SoundManager* sounds = SoundManager::GetInstance())
        sounds->PlaySound(label, 0.0f, 0.0f, 0.0f);
}

} // namespace

void GS_GamePlay::StartCountdown() {
    countdownActive = true;
    countdownMs = CountdownStartMs;
}

bool GS_GamePlay::IsCountdownFinished() const {
    return !countdownActive || countdownMs <= CountdownFinishedMs;
}

void GS_GamePlay::UpdateCountdown(int32_t dtMs) {
    const int32_t before = countdownMs;
    countdownMs = before - dtMs;
    if (before <= CountdownLastMs) {
        countdownActive = countdownMs > 0;
    } else if (countdownMs <= CountdownLastMs) {
        Play(StartSound);
    } else if (countdownMs / MsPerSecond != before / MsPerSecond) {
        Play(CountdownSound);
    }
}

void GS_GamePlay::DrawCountdownText() const {
    RaceDef::DrawCountdownText(countdownMs);
}

void GS_GamePlay::SetMarker(Entity* entity, bool add, int32_t frame) {
    if (!entity) return;
    ForgetMarker(entity);
    if (!add) return;
    for (Marker& marker : markers) {
        if (marker.entity) continue;
        marker = {entity, frame};
        return;
    }
}

void GS_GamePlay::ForgetMarker(const Entity* entity) {
    for (Marker& marker : markers) {
        if (marker.entity != entity) continue;
        // The frame stays: the slot is only free again.
        marker.entity = nullptr;
        return;
    }
}

void GS_GamePlay::DofFocusOnEntity(Entity* entity, float range) {
    dofFocusEntity = entity;
    dofRange = range;
}

void GS_GamePlay::DofFocusOnDistance(float distance, float range) {
    dofRange = range;
    dofFocusEntity = nullptr;
    dofFocusDistance = distance;
}

void GS_GamePlay::SetPSCutoff(bool on) {
    if (ParticleManager* particles = ParticleManager::GetInstance())
        particles->psCutoff = on ? 1 : 0;
}

void GS_GamePlay::OnEntityGone(const Entity* entity) {
    // Each slot holds an entity once at most, but nothing stops the same one in two.
    for (Marker& marker : markers)
        if (marker.entity == entity) marker.entity = nullptr;
    if (dofFocusEntity == entity) dofFocusEntity = nullptr;
    if (focusTarget == entity) focusTarget = nullptr;
    if (killer == entity) killer = nullptr;
    if (dyingCamera == entity) dyingCamera = nullptr;
    if (questAtDeath == entity) questAtDeath = nullptr;
    if (linkedQuestLinker == entity) linkedQuestLinker = nullptr;
}
