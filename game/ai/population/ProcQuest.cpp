#include "game/ai/population/ProcQuest.h"

#include "engine/core/Application.h"
#include "engine/core/Random.h"
#include "engine/core/System.h"
#include "game/ai/paths/PolyLine.h"
#include "game/quests/Quest.h"
#include "scene/collision/CollisionMath.h"

#include <cmath>

namespace {

constexpr float FullTurn = 6.2831855f;

} // namespace

void ProcQuest::LoadProperties() {
    WorldObject::LoadProperties();
    static const PooledString questKey("Quest");
    static const PooledString distanceKey("distance");
    uint32_t id = 0;
    quest = GetLinkProperty(questKey, id) ? dynamic_cast<Quest*>(FindLevelObject(id)) : nullptr;
    if (quest) quest->procQuest = this;
    GetFloatProperty(distanceKey, distance);
}

void ProcQuest::FinishInit() {
    WorldObject::FinishInit();
    SetUpdating(true);
}

void ProcQuest::Update(uint32_t elapsedMs) {
    waitingTimeMs += int32_t(elapsedMs);
    if (quest == nullptr || Quest::currentAmbushQuest) return;
    quest->procQuest = this;
    quest->TryTriggerAmbush();
}

bool ProcQuest::IsInside(const Vec3& p) const {
    return collision::DistanceSquared(p, *GetPosition()) <= distance * distance;
}

bool ProcQuest::CheckTick() {
    const Application* application = System::GetApplication();
    checkTimerMs += application ? int32_t(application->GetFrameTime().ms) : 0;
    if (checkTimerMs <= CheckIntervalMs) return false;
    checkTimerMs = 0;
    return RandomInt(0, TickDrawRange) < TickDrawRange;
}

Vec3 ProcQuest::RandomPointNear(const Vec3& /*reference*/) const {
    const Vec3 base = *GetPosition();
    const float r = RandomFloat(1.0f, distance);
    const float a = RandomFloat(0.0f, FullTurn);
    return {base.x - r * std::sin(a), base.y + r * std::cos(a), base.z};
}

void ProcQuest::OnQuestStarted(int32_t type) {
    waitingTimeMs = 0;
    ++totalStarts;
    if (type < 0 || size_t(type) >= QuestTypeCount) return;
    typeTimersMs[size_t(type)] = 0;
    ++typeStarts[size_t(type)];
}
