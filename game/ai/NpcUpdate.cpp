// The NPC's update scheduler: how often a character is stepped by its distance to the camera and
// the frame rate, the full and the light step, the movement of characters beyond their draw
// range and the trigger radii's script events.
#include "engine/core/Vec3.h"
#include "game/ai/AICharacterSteering.h"
#include "game/ai/Npc.h"
#include "game/ai/paths/PathNode.h"
#include "game/characters/NPCDef.h"
#include "game/characters/Player.h"
#include "game/characters/actor/ActorStateDef.h"
#include "game/characters/bones/BoneAimController.h"
#include "scene/animation/AnimatedModelInstance.h"
#include "scene/collision/CollisionQuery.h"
#include "scene/graph/SceneNode.h"
#include "world/World.h"
#include "world/WorldObjectEnvironment.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

constexpr float SecondsPerMs = 0.001f;
// The draw pass: beyond this camera distance a character counts as far; models at this level of
// detail or finer are posed.
constexpr float FarDrawDistance = 50.0f;
constexpr uint8_t NearestPosedLod = 3;
// Off-screen movement: a node this near (squared) is reached; smaller moves are not written.
constexpr float NodeReachedSq = 1.0f;
constexpr float PositionTolerance = 0.00005f;
// The aim controller's modes, and how near (squared) the player must be to be looked at.
constexpr int32_t AimModeOff = 0;
constexpr int32_t AimModeTarget = 1;
constexpr int32_t AimModeLookAtPlayer = 2;
constexpr float LookAtPlayerRangeSq = 100.0f;

const NPCDef* NpcDefinition(const Actor& a) {
    return dynamic_cast<const NPCDef*>(a.definition);
}

bool Moved(const Vec3& a, const Vec3& b) {
    return std::abs(a.x - b.x) > PositionTolerance || std::abs(a.y - b.y) > PositionTolerance ||
           std::abs(a.z - b.z) > PositionTolerance;
}

} // namespace

int32_t Npc::BaseIntervalMs(int32_t rate) {
    if (rate < SlowFrameRate) return SlowBaseMs;
    if (rate < MediumFrameRate) return MediumBaseMs;
    return FastBaseMs;
}

float Npc::CameraDistanceRatio() const {
    const AnimatedModelInstance* m = GetModel();
    if (!m) return 0.0f;
    const float ratio = m->cameraDistance / m->cullDistance;
    // A cut-off of 0 (0/0 or x/0) or a distance that is not a number counts as at the cut-off.
    return std::isfinite(ratio) ? ratio : 1.0f;
}

bool Npc::IsBeyondDrawRange() const {
    const AnimatedModelInstance* m = GetModel();
    return m && !(m->cameraDistance < m->cullDistance);
}

void Npc::Update(uint32_t elapsedMs) {
    if (npcHide) {
        SetVisible(false);
        return;
    }
    if (npcFreeze) return;
    const float frameTime = float(elapsedMs);
    if (!fullUpdateRequested && GetMoveMode() != ModeCrawl && IsBeyondDrawRange()) {
        const NPCDef* own = NpcDefinition(*this);
        if (!own || !own->updateOutScreenPosition) return;
        frameMs = frameTime;
        accumulatedMs = frameTime;
        accumulatedSeconds = frameTime * SecondsPerMs;
        MoveOffScreen();
        needsGroundSnap = 1;
        return;
    }
    accumulatedMs += frameTime;
    accumulatedSeconds = accumulatedMs * SecondsPerMs;
    frameMs = frameTime;
    updateCountdownMs -= int32_t(elapsedMs);
    const int32_t base = BaseIntervalMs(frameRate ? frameRate() : MediumFrameRate);
    if (updateCountdownMs > 0 && !fullUpdateRequested) return;

    const float ratio = CameraDistanceRatio();
    const float scale = std::min(ratio * ratio, 1.0f);
    updateCountdownMs = std::min(int32_t(float(base) * scale), MaxCountdownMs);
    if (IsRiding()) updateCountdownMs = std::min(updateCountdownMs, RidingCountdownMs);

    bool light = false;
    if (!fullUpdateRequested && updateCountdownMs > base / 4) {
        if (--lightUpdateCounter <= 0)
            lightUpdateCounter = LightUpdatePeriod;
        else
            light = true;
    }
    if (needsGroundSnap) {
        const Vec3* position = GetPosition();
        if (position && FindGround(*position)) {
            const Quat* rotation = GetRotation();
            SetTransform(contactResult->point, rotation ? *rotation : IdentityRotation, GetScale());
            ResetMotion();
        }
        needsGroundSnap = 0;
    }
    UpdateStep(light);
    ++npcUpdateStepCount;
    accumulatedMs = 0.0f;

    const NPCDef* own = NpcDefinition(*this);
    const AnimatedModelInstance* m = GetModel();
    fullUpdateRequested = (isPlayerAimTarget && isPlayerAimTarget(this)) || IsClipDriven() ||
                          GetMoveMode() == ModeThrown || IsHostile() ||
                          (!path.empty() && !IsPathFinished()) ||
                          (own && own->classType == 0 && HasTemplateProperties() && !IsHidden() &&
                           IsAvailable() && m && m->cullState != Renderable::Culled);
}

void Npc::UpdateStep(bool light) {
    const uint32_t stepMs = uint32_t(std::max(accumulatedMs, 0.0f));
    // The level clip, then the animation advanced by the time gathered since the last step.
    Deco::Update(stepMs);
    UpdateWeapons(int32_t(frameMs));
    const bool aiming = currentState && currentState->Has(ActorStateDef::Attack);
    UpdateAimSector(aiming);
    if (aiming && currentWeapon) TryFire(currentState, target, aimedShot);
    if (currentState && currentState->Has(ActorStateDef::NotInterruptible)) {
        const AnimationPlayer* player = GetAnimationPlayer();
        UpdateAnimatedMove(player && player->finished);
    } else if (IsRiding()) {
        // The mount carries the character, dead or alive: a body stays seated until it falls.
        if (!dead) {
            UpdateAi();
        } else if (!UpdateDeathInSaddle()) {
            HoldPlaceOnMount();
        }
    } else if (!light) {
        UpdateMovement(int32_t(accumulatedMs));
    }
    Actor::Update(uint32_t(frameMs));
    // A corpse offers its loot while the loot holds an item a quest step wants; a looted one
    // has nothing more to offer.
    const bool corpseLoot = (dying || dead) && HasQuestItem();
    if ((canInteract || hasTriggerHooks || corpseLoot) && !looted) {
        if (canInteract || corpseLoot)
            InteractionComponent::Update();
        else
            UpdateDistance();
        UpdateTriggers();
    } else {
        UpdateDistance();
    }
    UpdateShadow();
    hitByFriendlyPlayer = 0;
    if (dying || dead) return;
    MarkDangerToPlayer();
    UpdateAimController();
}

void Npc::MarkDangerToPlayer() {
    World* world = World::GetInstance();
    auto* player = world ? dynamic_cast<Player*>(world->GetPlayer()) : nullptr;
    if (!player || target != player || !IsHostile()) return;
    const Vec3* own = GetPosition();
    const Vec3* at = player->GetPosition();
    if (!own || !at || collision::DistanceSquared(*at, *own) >= DangerRadiusSq) return;
    player->dangerMarked = true;
    player->dangerMarkMs = DangerMarkMs;
}

void Npc::UpdateAimSector(bool aiming) {
    using namespace ai_steering;
    const bool inCover = coverSource && GetMoveMode() == ModeCover;
    const Vec3* own = GetPosition();
    const Vec3* aim = target ? target->GetPosition() : nullptr;
    if (!(aiming || (IsRiding() && aimedShot)) || inCover || !own || !aim) {
        coverPose = -1;
        return;
    }
    Vec3 view = Sub(*aim, *own);
    view.z = 0.0f;
    Vec3Normalize(view);
    const Vec3 facing = Rotate(SteeringRotation(*this), ForwardAxis);
    // The right of a view along the ground, as a camera's right is to its view.
    const Vec3 side{view.y, -view.x, 0.0f};
    SelectCoverPose(facing, view, side, !IsRiding());
}

void Npc::UpdateAimController() {
    if (!aimController) return;
    const bool inCover = coverSource && GetMoveMode() == ModeCover;
    int32_t mode = AimModeOff;
    const World* world = World::GetInstance();
    const auto* player = world ? dynamic_cast<const Actor*>(world->GetPlayer()) : nullptr;
    if ((IsInCombat() || IsRiding()) && target) {
        mode = aimedShot && !inCover ? AimModeTarget : AimModeOff;
        aimController->target = target->GetTargetPoint();
    } else if (player && !inCover) {
        const Vec3 a = player->GetTargetPoint(), b = GetTargetPoint();
        const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
        if (dx * dx + dy * dy + dz * dz < LookAtPlayerRangeSq) {
            mode = AimModeLookAtPlayer;
            aimController->target = a;
            if (SceneNode* head = player->headNode) {
                head->RefreshWorldMatrix();
                const float* m = head->worldMatrix.m;
                aimController->target = {m[12], m[13], m[14]};
            }
        }
    }
    // A new mode starts its blend from straight ahead.
    aimController->SetMode(mode);
}

void Npc::UpdateTriggers() {
    const float d = GetPlayerDistanceSq();
    const uint8_t inside = d <= triggerRadiusSq ? 1 : 0;
    if (inside && !insideTrigger) FireEvent(OnEnterEvent);
    if (!inside && insideTrigger) FireEvent(OnExitEvent);
    insideTrigger = inside;
    const uint8_t inside2 = d <= triggerRadius2Sq ? 1 : 0;
    if (inside2 && !insideTrigger2) FireEvent(OnEnter2Event);
    if (!inside2 && insideTrigger2) FireEvent(OnExit2Event);
    insideTrigger2 = inside2;
}

void Npc::MoveOffScreen() {
    if (nodePathIndex >= nodePath.size()) {
        // Past the end: the character stays on its last node (what a finished path leads to
        // comes with the path services).
        if (nodePathIndex > 0) --nodePathIndex;
        return;
    }
    const Entity* node = nodePath[nodePathIndex];
    const Vec3* at = GetPosition();
    const Vec3* goal = node ? node->GetPosition() : nullptr;
    if (!at || !goal) return;
    Vec3 offset{goal->x - at->x, goal->y - at->y, goal->z - at->z};
    if (offset.x * offset.x + offset.y * offset.y + offset.z * offset.z <= NodeReachedSq) {
        ++nodePathIndex;
        return;
    }
    Vec3Normalize(offset);
    const NPCDef* own = NpcDefinition(*this);
    const float step = (own ? own->outScreenSpeed : 0.0f) * accumulatedSeconds;
    const Vec3 next{at->x + offset.x * step, at->y + offset.y * step, at->z + offset.z * step};
    if (!Moved(next, *at)) return;
    // The local position when attached to a parent; the change is propagated.
    const Quat* rotation = GetRotation();
    SetTransform(next, rotation ? *rotation : IdentityRotation, GetScale());
}

bool Npc::WantsCloseAnimation() const {
    const AnimatedModelInstance* m = GetModel();
    if (!m || m->lod > NearestPosedLod) return false;
    return dying || dead || IsInCombat() || ai.state == NpcAiController::StateStartDriving ||
           ai.state == NpcAiController::StateRoute ||
           (ai.state == NpcAiController::StateFollow && ai.followSlot < 0);
}

Npc::DrawStep Npc::ChooseDrawStep() const {
    const AnimatedModelInstance* m = GetModel();
    if (!m) return DrawStep::Nothing;
    // A far character is posed only while a clip or a full update needs it; a far, coarse one
    // stands as a figure turned to the camera, and a far corpse is not drawn at all.
    const bool far = m->cameraDistance >= FarDrawDistance &&
                     ai.state != NpcAiController::StateRoute && !dying && !dead;
    const bool outOfView = m->cullState == Renderable::Culled;
    if (!far && m->lod <= NearestPosedLod && !(outOfView && !WantsCloseAnimation()))
        return DrawStep::Pose;
    if (IsClipDriven() || fullUpdateRequested) return DrawStep::Pose;
    if (m->lod <= NearestPosedLod) return DrawStep::Nothing;
    return dying || dead ? DrawStep::Hide : DrawStep::FaceCamera;
}

void Npc::Draw() {
    if (npcFreeze || npcHide) return;
    AnimatedModelInstance* m = GetModel();
    if (!m) return;
    const WorldObjectEnvironment* environment = WorldObjectEnvironment::Get();
    m->highlight = environment && environment->GetTargetObject() == this ? 1 : 0;
    if (IsHidden() || !IsAvailable()) return;
    switch (ChooseDrawStep()) {
    case DrawStep::Pose:
        if (m->GetAnimation()) m->EvaluatePose(false);
        ApplyAmbientColour();
        break;
    case DrawStep::FaceCamera:
        GetRotationFacingCameraTarget();
        break;
    case DrawStep::Hide:
        m->SetVisible(false);
        break;
    case DrawStep::Nothing:
        break;
    }
}
