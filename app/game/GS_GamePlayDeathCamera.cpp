// The death camera: after the player's death a camera orbits the body, turns toward the killer,
// fades out and reloads the level's save, or stops the quest the player died in.
#include "app/game/GS_GamePlay.h"

#include "app/game/Game.h"
#include "engine/core/Quat.h"
#include "engine/core/Random.h"
#include "engine/core/TextTable.h"
#include "game/ai/AICharacter.h"
#include "game/characters/Player.h"
#include "game/characters/PlayerController.h"
#include "game/objects/camera/Camera.h"
#include "game/objects/camera/CameraManager.h"
#include "game/quests/Quest.h"
#include "gui/InterfaceManager.h"
#include "gui/menus/MessagePanelMenu.h"
#include "gui/menus/Popup.h"
#include "scene/collision/CollisionBody.h"
#include "scene/collision/CollisionMath.h"
#include "scene/collision/CollisionQuery.h"
#include "scene/collision/CollisionWorld.h"
#include "world/World.h"

#include <algorithm>
#include <cmath>

namespace {

using collision::Add;
using collision::Length;
using collision::Scale;
using collision::Sub;

constexpr float Pi = 3.14159265f;
// The upper end of orbitAngle: angles past it wrap back toward 0.
constexpr float TwoPi = 2.0f * Pi;
// One turn in 8 seconds.
constexpr float OrbitRadPerMs = 0.000785398f;
// Used twice: for the orbit around the body, and again for the time the camera rests facing the
// killer.
constexpr int32_t DeathWaitMs = 3000;
constexpr int32_t DeathFadeMs = 1500;
constexpr float FullStrength = 1.0f;
constexpr int32_t KillerCheersAction = 88;
constexpr int32_t DeathPoseAction = 95;
constexpr int32_t StandAction = 1;
// About 5.7 degrees. The window of 0.2 rad around the target takes the orbit some 255 ms to cross,
// so steps of ordinary length cannot jump over it.
constexpr float TurnTolerance = 0.1f;
// The eye stays this far in front of what the sweep hits, and at least this far along it.
constexpr float EyeWallGap = 0.3f;
constexpr float EyeMinDistance = 0.1f;
// Each call covers a tenth of the turn that is left, whatever the step's length: after ten calls
// about 35% remains.
constexpr float SmoothKeep = 0.9f;
constexpr float SmoothTake = 0.1f;
// The dot product of two unit quaternions is the cosine of half the angle between the rotations,
// so 0.998 means they are about 7 degrees apart.
constexpr float NearlySame = 0.998f;
// A quaternion and its negative are the same rotation. A dot product near -1 therefore means there
// is almost nothing left to turn.
constexpr float NearlyOpposite = -0.9999f;
// Lengths below this are not divided by.
constexpr float TinyLength = 1e-6f;
constexpr Vec3 WorldUp{0.0f, 0.0f, 1.0f};
constexpr int32_t CameraBlendMs = 500;
constexpr float CameraWeight = 1.0f;
constexpr float ContinueHealth = 1.0f;
constexpr int32_t QuestFailed = 1;

MessagePanelMenu* DeathMessageMenu() {
    InterfaceManager* menus = InterfaceManager::GetInstance();
    return menus ? menus->Find<MessagePanelMenu>() : nullptr;
}

// A missing entity or position counts as the origin, so callers for whom that matters must check
// the entity themselves.
Vec3 PositionOf(const Entity* entity) {
    const Vec3* p = entity ? entity->GetPosition() : nullptr;
    return p ? *p : Vec3{};
}

float QuatDot(const Quat& a, const Quat& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}
// The result is not normalised; it stays near unit length only because SmoothRotation picks
// suitable weights.
Quat Mix(const Quat& a, float wa, const Quat& b, float wb) {
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

// The camera rotation looking along the unit u, with a level horizon: a look rotation as the
// cameras take it, its y axis back toward the eye.
Quat LookRotation(const Vec3& u) {
    Quat q;
    QuaternionLookRotation(q, u, WorldUp);
    return q;
}

// Most of the way from previous to next, so that the turn toward the killer eases in.
Quat SmoothRotation(const Quat& previous, const Quat& next) {
    // Close rotations are blended linearly, others along the arc. With a dot product of 0, a is
    // 1.571 and the weights are 0.988 for previous and 0.156 for next. A negative dot product
    // flips the sign of next's weight, so that the turn takes the short way round.
    const float d = QuatDot(previous, next);
    if (d > NearlySame) return Mix(previous, SmoothKeep, next, SmoothTake);
    if (d <= NearlyOpposite) return previous;
    const float cosine = d >= 0.0f ? d : -d;
    const float a = std::acos(std::min(cosine, 1.0f));
    const float s = std::sin(a);
    if (s < TinyLength) return previous;
    const float wb = std::sin(SmoothTake * a) / s * (d >= 0.0f ? 1.0f : -1.0f);
    return Mix(previous, std::sin(SmoothKeep * a) / s, next, wb);
}

} // namespace

void GS_GamePlay::SetFocusTarget(Entity* entity) {
    // The player is down: whatever it was aiming at, the aim and the low-health sound end.
    if (PlayerController* controller = PlayerController::GetInstance())
        controller->StopAimAndWarning();
    focusTarget = entity;
    // Every field of the sequence is set anew here, since the state object outlives a death and
    // would otherwise start with the last one's values.
    deathPhase = 0;
    killer = nullptr;
    World* world = World::GetInstance();
    Entity* player = world ? world->GetPlayer() : nullptr;
    // Only another character counts as a killer. After a fall or a self-inflicted death killer
    // stays null, and the sequence goes from the orbit straight to the fade.
    if (entity && entity != player && IsCharacter(entity)) {
        killer = entity;
        if (auto* actor = dynamic_cast<Actor*>(entity)) {
            actor->PlayAction(KillerCheersAction);
            // An NPC's AI is stopped so that it does not act over the cheer. Phase 3 switches it
            // on again, under the same test of the kind.
            if (auto* ai = dynamic_cast<AICharacter*>(entity);
                ai && actor->GetKind() == Actor::Kind::Npc)
                ai->SetAiEnabled(false);
        }
    }
    SetHudMode(HudDeathCamera);
    // Looked up on the first death and kept for later ones.
    if (!dyingCamera && world)
        dyingCamera = world->entities.FindByName(PooledString("DyingCamera"));
    orbitAngle = 0.0f;
    deathTimerMs = DeathWaitMs;
    // Picked once per death, so the text does not change while the camera runs.
    deathTextId = RandomInt(DeathMessageFirstText, DeathMessageLastText);
    continueChosen = false;
    if (MessagePanelMenu* message = DeathMessageMenu()) {
        const TextTable* texts = TextTable::GetInstance();
        message->SetText(texts ? texts->GetText(deathTextId) : "");
    }
    // Marked skippable, which lets UpdateCinematic accept the skip button during the death camera.
    SetCinematicFlags(true, true);
}

// Runs one step of deathPhase: 0 opens the offer, 1 orbits the body, 2 turns to the killer, 3
// waits for the fade, and 4 settles the outcome. Without a killer 2 is left out. Nothing advances
// while there is no player actor.
void GS_GamePlay::UpdateDeathCamera(int32_t dtMs) {
    World* world = World::GetInstance();
    auto* player = world ? dynamic_cast<Actor*>(world->GetPlayer()) : nullptr;
    if (!player) return;
    // Only a proposal: each phase decides whether orbitAngle takes it. One subtraction is enough
    // for the wrap as long as a step is shorter than a full turn of 8 seconds.
    float newAngle = orbitAngle + float(dtMs) * OrbitRadPerMs;
    if (newAngle > TwoPi) newAngle -= TwoPi;

    CameraSettings* camera = Camera::SettingsOf(dyingCamera);
    Vec3 eyeOffset;
    Vec3 lookOffset;
    if (camera) {
        // A linked camera blends its offsets toward its link's.
        const bool blended = camera->link != nullptr;
        eyeOffset = blended ? camera->blendedCameraOffset : camera->cameraOffset;
        lookOffset = blended ? camera->blendedFocusOffset : camera->focusOffset;
        if (camera->target1) {
            const Vec3& s = camera->target1->GetTargetScale();
            lookOffset = {lookOffset.x * s.x, lookOffset.y * s.y, lookOffset.z * s.z};
        }
    }

    const Vec3 playerPosition = PositionOf(player);
    switch (deathPhase) {
    case 0:
        // Lasts a single step, whose time already counts toward the 3000 ms. Moving to phase 1 at
        // once keeps the offer from opening again.
        orbitAngle = newAngle;
        deathPhase = 1;
        deathTimerMs -= dtMs;
        ShowReviveOffer();
        break;
    case 1:
        orbitAngle = newAngle;
        deathTimerMs -= dtMs;
        // The timer may run below 0 while the player is not yet down or the offer is open; the
        // sequence then moves on at the first step that finds both settled.
        if ((player->IsDying() || player->IsDead()) && deathTimerMs <= 0) {
            if (!player->IsPlayingAction(DeathPoseAction)) player->PlayAction(DeathPoseAction);
            // The revive offer holds the camera on the body until it is answered.
            const Popup* popup = Popup::GetInstance();
            if (popup && popup->IsVisible()) break;
            if (killer) {
                deathPhase = 2;
                deathTimerMs = DeathWaitMs;
            } else {
                StartFade(FadeOut, DeathFadeMs, FullStrength);
                deathPhase = 3;
            }
        }
        break;
    case 2: {
        Vec3 d = Sub(PositionOf(killer), playerPosition);
        // Only the direction on the ground matters, so a killer on higher or lower ground does not
        // distort the angle.
        d.z = 0.0f;
        const float distance = Length(d);
        // A killer on the player gives no direction: the camera stays where it is.
        float target = orbitAngle;
        if (distance > TinyLength) {
            d = Scale(d, 1.0f / distance);
            // Rounding can push the component of a unit vector slightly past 1, where acos has no
            // value; the clamp prevents that.
            target = std::acos(std::clamp(-d.y, -1.0f, 1.0f));
            // A killer nearer than twice the eye's height is viewed from the opposite side. With
            // an eye height of 2 and a killer 3 units away, a target of 0 becomes Pi, and a target
            // of Pi wraps to 0.
            if (distance < 2.0f * std::fabs(eyeOffset.z)) {
                target += Pi;
                if (target >= TwoPi) target -= TwoPi;
            }
        }
        // The orbit only runs forward and stops at the target instead of passing it. A target
        // behind it is reached by going round: from 6.0 to 1.0 the angle first wraps at 6.28.
        if (target >= orbitAngle && newAngle > target) newAngle = target;
        orbitAngle = newAngle;
        // The wait runs only while the camera faces the killer. If he moves away from the line,
        // the timer pauses until the orbit has caught up.
        if (std::fabs(target - orbitAngle) <= TurnTolerance) {
            orbitAngle = target;
            deathTimerMs -= dtMs;
            if (deathTimerMs <= 0) {
                StartFade(FadeOut, DeathFadeMs, FullStrength);
                deathPhase = 3;
            }
        }
        break;
    }
    case 3:
        // With a killer the angle reached in phase 2 is held through the fade.
        if (!killer) orbitAngle = newAngle;
        if (IsFadeFinished()) {
            if (PlayerController* controller = PlayerController::GetInstance())
                controller->ResetCamera();
            // Undoes what SetFocusTarget did to the killer, before the pointer is dropped.
            if (auto* actor = dynamic_cast<Actor*>(killer)) {
                actor->PlayAction(StandAction);
                if (auto* ai = dynamic_cast<AICharacter*>(killer);
                    ai && actor->GetKind() == Actor::Kind::Npc)
                    ai->SetAiEnabled(true);
            }
            killer = nullptr;
            deathPhase = 4;
            // The return leaves out PlaceDeathCamera, which would make the death camera active
            // again right after the reset.
            questAtDeath = Quest::runningMainQuest;
            return;
        }
        break;
    default:
        SetCinematicFlags(false, false);
        // The quest's failure replaces the reload: the picture goes black at once, the quest is
        // stopped and the world stands still. The quest is forgotten afterwards, so a further call
        // in this phase would take the reload path below.
        if (questAtDeath) {
            if (QuestLinker* linker = questAtDeath->linker) {
                StartFade(FadeOut, 0, FullStrength);
                StopQuest(linker, QuestFailed);
                worldFrozen = true;
            }
            questAtDeath = nullptr;
            return;
        }
        SetHudMode(HudPlaying);
        if (Game* game = Game::GetInstance()) game->ReloadProgress();
        // Set after the reload so that this value stands: a player with a maximum of 250 goes on
        // with 1.
        player->health = std::min(player->maxHealth, ContinueHealth);
        // Set when the player closed the death message; the equipment menu has to wait until the
        // reload is done.
        if (continueChosen) {
            continueChosen = false;
            OpenEquipmentMenu();
        }
        return;
    }

    PlaceDeathCamera(*player, eyeOffset, lookOffset);

    MessagePanelMenu* message = DeathMessageMenu();
    // The tests before Update also decide whether the message takes input at all: during a main
    // quest, or once the fade has begun, it is not stepped and cannot be answered.
    if (message && !Quest::runningMainQuest && !questAtDeath && deathPhase <= 2 &&
        message->Update(dtMs) == Menu::Finished) {
        SkipDeathCamera();
        continueChosen = true;
    }
}

void GS_GamePlay::PlaceDeathCamera(const Actor& player, const Vec3& eyeOffset,
                                   const Vec3& lookOffset) {
    const Vec3 playerPosition = PositionOf(&player);
    // A turn about the vertical axis, built from half the angle. At Pi it is (0, 0, 1, 0) and
    // takes an offset of (0, -3, 2) to (0, 3, 2): the height stays, the side changes.
    const Quat orbit{0.0f, 0.0f, std::sin(orbitAngle * 0.5f), std::cos(orbitAngle * 0.5f)};
    Vec3 turned;
    QuaternionRotateVector(turned, orbit, eyeOffset);
    Vec3 eye = Add(playerPosition, turned);
    const Vec3 start = Add(playerPosition, lookOffset);
    // From phase 2 on the camera looks at the killer, while the sweep below still starts at the
    // fallen player.
    const Vec3 look = deathPhase >= 2 && killer ? Add(PositionOf(killer), lookOffset) : start;
    const Vec3 v = Sub(look, eye);
    const float dist = Length(v);
    // An eye on its look point keeps the last rotation.
    Quat rotation = deathCameraController.GetTargetRotation();
    if (dist > TinyLength) {
        const Vec3 u = Scale(v, 1.0f / dist);
        if (CollisionWorld* collision = CollisionWorld::GetInstance()) {
            // Both are kept between calls and reused, which is why the ignore list must be emptied
            // first. Calls must not overlap.
            static CollisionQuery query;
            static CollisionResult result;
            // The sweep starts inside the body it looks at, which must not stop it.
            query.ignore.clear();
            if (player.capsuleBody) query.ignore.push_back(player.capsuleBody.get());
            query.origin = start;
            query.direction = Scale(u, -1.0f);
            query.length = dist;
            if (collision->SweepTest(query, result)) {
                // A hit 2.0 from the start puts the eye at 1.7. A hit at 0.35 would leave 0.05, so
                // the minimum of 0.1 applies and the eye keeps off the look point.
                const float reach =
                    std::max(Length(Sub(result.point, start)) - EyeWallGap, EyeMinDistance);
                eye = Add(start, Scale(u, -reach));
            }
        }
        rotation = LookRotation(u);
        // Eases from the pose stored by the previous step, so the jump of the look point from body
        // to killer becomes a turn. Other phases take the rotation directly.
        if (deathPhase == 2)
            rotation = SmoothRotation(deathCameraController.GetTargetRotation(), rotation);
    }
    deathCameraController.SetPose(eye, rotation);
    CameraSettings* camera = Camera::SettingsOf(dyingCamera);
    CameraManager* cameras = CameraManager::GetInstance();
    // This runs on every step of phases 0 to 3; without the test for the active camera each one
    // would ask for the 500 ms blend again.
    if (camera && cameras && cameras->GetActiveCamera() != camera) {
        camera->target1 = &deathCameraController;
        cameras->SetCamera(camera, CameraBlendMs, CameraWeight, 0, false);
    }
}

void GS_GamePlay::SkipDeathCamera() {
    // From phase 3 on the fade or the outcome is already under way and a skip has no effect.
    if (deathPhase > 2) return;
    // A skip before the first step must not lose the revive offer, so phase 0's work is done here.
    if (deathPhase == 0) {
        deathPhase = 1;
        ShowReviveOffer();
    }
    // Only the cinematic flags fall; deathPhase and its timer go on in UpdateDeathCamera.
    SetCinematicFlags(false, false);
}

void GS_GamePlay::ShowReviveOffer() {
    // Without a popup nothing opens, and phase 1 then has no offer to wait for.
    if (Popup* popup = Popup::GetInstance()) popup->ShowList();
}

void GS_GamePlay::DrawDeathMessage() {
    // The text disappears with the start of phase 3. During a main quest it is still drawn,
    // although the menu is not stepped.
    if (deathPhase > 2) return;
    if (MessagePanelMenu* message = DeathMessageMenu()) message->Draw(0, 0);
}
