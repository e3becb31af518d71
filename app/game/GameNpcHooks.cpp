/*
 * Connects NPC kill rewards to the floating texts, the tracking queue and the gameplay state
 * through a set of plain functions. Each one looks up its singleton when called, so installing
 * does not require them to exist yet.
 */
#include "app/game/GameNpcHooks.h"

#include "app/game/GS_GamePlay.h"
#include "engine/core/PooledString.h"
#include "game/ai/Npc.h"
#include "gui/FloatingTextManager.h"
#include "online/tracking/TrackingEvent.h"
#include "online/tracking/TrackingManager.h"

#include <string>

namespace {

void FloatText(const std::string& text, const Vec3& at, int32_t style) {
    if (FloatingTextManager* texts = FloatingTextManager::GetInstance())
        texts->Spawn(PooledString(text.c_str()), at, style);
}

void QueueKillEvent(int32_t type, int32_t money, int32_t experience, int32_t levelCode,
                    int32_t context) {
    SendKillEvent(tralo::TrackingManager::GetInstance(), type, money, experience, levelCode,
                  context);
}

bool IsQuestRunning() {
    const GS_GamePlay* gameplay = GS_GamePlay::GetInstance();
    // Tests the current step, whereas the menus' check of the same name looks at
    // Quest::runningMainQuest.
    return gameplay && gameplay->currentQuestStep;
}

} // namespace

void SendKillEvent(tralo::TrackingManager* manager, int32_t type, int32_t money, int32_t experience,
                   int32_t levelCode, int32_t context) {
    SendTrackingEvent(manager, type, money, experience, levelCode, context, 0);
}

void InstallNpcHooks() {
    // Filled by position, so the order must match the hook fields.
    Npc::rewardHooks = {FloatText, QueueKillEvent, IsQuestRunning};
}

void RemoveNpcHooks() {
    Npc::rewardHooks = {};
}
