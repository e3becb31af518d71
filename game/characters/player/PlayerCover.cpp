// The player in cover: taking and leaving it, the marker of a reachable cover, sliding along the
// edge and turning to shoot past it, aiming, the camera switches around cover, aiming and the
// camera hold, and the camera target the cover cameras follow.
#include "engine/core/Quat.h"
#include "engine/core/Transform.h"
#include "game/characters/CharacterDef.h"
#include "game/characters/ClampRotationYaw.h"
#include "game/characters/Player.h"
#include "game/characters/PlayerController.h"
#include "game/characters/actor/ActorController.h"
#include "game/characters/actor/ActorStateDef.h"
#include "game/characters/player/PlayerStepHelpers.h"
#include "game/combat/HitPart.h"
#include "game/combat/WeaponDef.h"
#include "game/combat/WeaponInstance.h"
#include "game/objects/Cover.h"
#include "game/objects/camera/Camera.h"
#include "game/objects/camera/CameraManager.h"
#include "gui/InputState.h"
#include "gui/VirtualPad.h"
#include "scene/animation/AnimatedModelInstance.h"
#include "scene/animation/AnimationPlayer.h"
#include "scene/animation/RootMotionState.h"
#include "scene/collision/CollisionBody.h"
#include "scene/collision/CollisionMath.h"
#include "scene/collision/CollisionQuery.h"
#include "scene/collision/CollisionWorld.h"
#include "scene/graph/CameraNode.h"
#include "scene/graph/SceneNode.h"
#include "sound/SoundManager.h"

#include <cmath>

using namespace collision;
using player_step::NearlyEqual;

namespace {

constexpr float Pi = 3.14159265f;
constexpr float HalfPi = 1.57079633f;
constexpr float FullTurn = 6.28318531f;

// What hides a cover's marker: walls that block the player or cannot be climbed.
constexpr uint32_t HidingObstacleFilter = 0x5000;
constexpr float ProbeHeight = 0.5f;
constexpr float TakeCoverReach = 5.0f;
constexpr float HintReach = 2.5f;
// The side a hit normal faces within 45 degrees.
constexpr float SideTolerance = 0.70710677f;
constexpr float LowCoverOffset = 0.4f;
constexpr float HighCoverOffset = 0.2f;
// Both side bits of the cover flags, 0x1 and 0x2; they are cleared together when the slide passes
// on to a neighbouring cover.
constexpr int32_t SideBits = 0x3;
constexpr int32_t DrawWeaponAnim = 1;

constexpr int32_t CameraBlendMs = 1000;
constexpr int32_t AimCameraBlendMs = 300;
constexpr float CameraSmoothing = 1.0f;
constexpr int32_t NoSmoothingRamp = -1;

// The slide along the edge: the probe toward the wall, and the wall-height probe.
constexpr float EdgeProbeLength = 1.0f;
constexpr float EdgeProbeLead = 0.25f;
constexpr float HighCoverProbeHeight = 1.5f;
// A cosine: 0.99 is about 8 degrees, so a wall that bends away further than that ends the slide.
constexpr float WallAlignment = 0.99f;
// Half of the remaining turn per step: 40 degrees off becomes 20, then 10.
constexpr float TurnBlend = 0.5f;
// The camera looks out of a low cover beyond 75 degrees from the wall, of a high one beyond 45.
constexpr float LowLookOutLimit = 0.25881904f;
// Both limits are cosines, compared with a dot product of unit vectors: cos 75 is 0.2588 and cos
// 45 is 0.7071.
constexpr float HighLookOutLimit = 0.70710677f;

// Controller events of the slide's end (a dead end, and the two corners) and of aiming.
constexpr int32_t DeadEndEvent = 23;
constexpr int32_t EndCornerEvent = 24;
constexpr int32_t StartCornerEvent = 25;
constexpr int32_t AimStartEvent = 8;
constexpr int32_t AimStopEvent = 9;

// Cover actions.
constexpr int32_t FirstStepOutAction = 20;
constexpr int32_t LastStepOutAction = 24;
constexpr int32_t BecameLowAction = 29;
constexpr int32_t BecameLowOtherSideAction = 31;
constexpr int32_t BecameHighAction = 32;
constexpr int32_t BecameHighOtherSideAction = 34;
constexpr int32_t TurnInHighCoverAction = 35;
constexpr int32_t TurnInLowCoverAction = 36;
constexpr int32_t FirstMirroredAction = 40;
constexpr int32_t LastMirroredAction = 49;
constexpr int32_t MeleeWeaponType = 0;
constexpr int32_t SecondMeleeWeaponType = 9;

// The camera target eases toward the point it follows: slowly in cover, faster while aiming.
constexpr float CoverTargetEase = 0.1f;
constexpr float AimTargetEase = 0.2f;
constexpr float LeanOffset = 0.6f;
constexpr float LowCoverRise = 0.7f;
constexpr float MotionLead = 0.5f;

constexpr float StopAimRayLength = 100.0f;
constexpr float StopAimMinLookDistance = 3.0f;

// Gives the state back when it is a cover state with an action from 20 to 24, else null, so
// callers can use the result as a condition.
const ActorStateDef* CoverStepOut(const ActorStateDef* s) {
    return InStateActions(s, ActorStateDef::Cover, FirstStepOutAction, LastStepOutAction) ? s
                                                                                          : nullptr;
}

Vec3 Negated(const Vec3& v) {
    return {-v.x, -v.y, -v.z};
}

CameraManager* Cameras() {
    return CameraManager::GetInstance();
}

CameraSettings* ActiveCamera() {
    const CameraManager* cameras = Cameras();
    return cameras ? cameras->GetActiveCamera() : nullptr;
}

const CameraNode* ActiveCameraNode() {
    const CameraManager* cameras = Cameras();
    return cameras ? cameras->GetCameraNode() : nullptr;
}

void SwitchCamera(CameraSettings* camera, int32_t blendMs) {
    if (CameraManager* cameras = Cameras())
        cameras->SetCamera(camera, blendMs, CameraSmoothing, NoSmoothingRamp, false);
}

bool KeyDown(int32_t key) {
    const InputState* input = InputState::GetInstance();
    return input && input->IsKeyDown(key);
}

bool ControllerAims() {
    const PlayerController* pc = PlayerController::GetInstance();
    return pc && pc->IsAiming();
}

void PlayAt(const PooledString& sound, const Vec3& position) {
    if (SoundManager* sounds = SoundManager::GetInstance()) sounds->PlaySound(sound, position, 0);
}

// Keeps only the turn about the vertical axis, in radians; pitch and roll are dropped.
float Heading(const Quat& q) {
    Vec3 angles;
    QuaternionToEuler(q, angles);
    return angles.z;
}

} // namespace

// Chooses by the edge byte of the cover, whereas CheckCoverHeight chooses by the low flag its own
// probe has just measured.
CameraSettings* Player::GetCoverCamera() const {
    return Camera::SettingsOf((GetCoverEdgeByte() & CoverEdges::LowCover) ? coverCameraLow
                                                                          : coverCamera);
}

void Player::ClearCoverHint() {
    // A cover that went with its level has no marker left to hide.
    if (Cover* shown = Cover::FindListed(coverHint)) shown->SetHidden(true);
    coverHint = nullptr;
}

// Sweeps along the facing direction for a cover within reach, then works out the rotation and
// position against its wall before entering the cover mode. Up to the edge check a failure changes
// no cover state except the hint, which is hidden once the sweep has hit something.
bool Player::TakeCover() {
    if (!probeQuery || !collisionWorld || !contactResult) return false;
    const Vec3 p = GetPosition() ? *GetPosition() : Vec3{};
    PrepareCollisionProbe();
    CollisionQuery& query = *probeQuery;
    query.flagFilter = CoverProbeFilter;
    query.origin = Add(p, Vec3{0.0f, 0.0f, ProbeHeight});
    query.direction = facingDir;
    query.length = TakeCoverReach;
    if (!collisionWorld->SweepTest(query, *contactResult)) return false;
    ClearCoverHint();
    Cover* cover = Cover::FindByBody(contactResult->nearestObject);
    if (!cover) return false;
    const Vec3 n = contactResult->nearestHit.normal;
    const Vec3 hitPoint = contactResult->point;
    const int side = cover->ClassifySide(n, SideTolerance);
    // A side without an edge leaves the player as it was, not half in cover.
    if (!cover->HasEdge(unsigned(side))) return false;
    coverSource = cover;
    coverPointIndex = side;
    // Must be read before the switch to the cover camera below; ExitCover goes back to it.
    savedCoverCamera = ActiveCamera();

    const uint8_t edge = cover->GetEdgeByte(unsigned(side));
    const bool low = (edge & CoverEdges::LowCover) != 0;
    // The rotation looks into the wall, against its normal, and the position stands off along the
    // normal. A hit at x = 10 with normal (-1, 0, 0) gives x = 9.6 at a low cover and 9.8 at a
    // high one.
    QuaternionLookRotation(coverRotation, Negated(n), upDir);
    coverPosition = Add(hitPoint, Scale(n, low ? LowCoverOffset : HighCoverOffset));
    // With ground below, the whole position snaps to the ground point. Without it, x and y stay
    // and the height is that of the last committed ground.
    if (FindGround(coverPosition))
        coverPosition = contactResult->point;
    else
        coverPosition.z = committedMotion.groundPoint.z;
    // Only the low bit is taken over. The side bits start at 0 and are set by CheckCoverEdge when
    // the slide reaches an end.
    coverFlags = edge & CoverEdges::LowCover;

    SetHolstered(false);
    if (WeaponInstance* slot = GetCurrent())
        PlayWeaponModelAnim(slot, DrawWeaponAnim, false, false, true, false);
    EnterCover();
    SwitchCamera(GetCoverCamera(), CameraBlendMs);
    return true;
}

// Does nothing outside the cover mode, so a second call neither switches the camera nor plays the
// sound again. The exit sound is chosen and played before the mode changes.
void Player::ExitCover(bool run) {
    if (GetMoveMode() != ModeCover) return;
    if (savedCoverCamera) {
        SwitchCamera(savedCoverCamera, CameraBlendMs);
        savedCoverCamera = nullptr;
    }
    static const PooledString lowExit("sfx_foley_cover_exit");
    static const PooledString highExit("sfx_foley_stand_cover_exit");
    PlayAt((GetCoverEdgeByte() & CoverEdges::LowCover) ? lowExit : highExit, GetNodePosition());
    SetMoveMode(ModeGround);
    static const PooledString runLabel("Run");
    if (run) SetStateByLabel(runLabel);
}

// Two sweeps along the same line decide on the marker: the first looks for a cover with an edge on
// the hit side, the second for an obstacle in front of it. Shares probeQuery and contactResult
// with the other probes, so their earlier contents are lost.
void Player::UpdateCoverHint() {
    if (GetMoveMode() != ModeGround || !probeQuery || !collisionWorld || !contactResult) {
        ClearCoverHint();
        return;
    }
    const Vec3 p = GetPosition() ? *GetPosition() : Vec3{};
    const Vec3 origin = Add(p, Vec3{0.0f, 0.0f, ProbeHeight});
    PrepareCollisionProbe();
    CollisionQuery& query = *probeQuery;
    query.flagFilter = CoverProbeFilter;
    query.origin = origin;
    query.direction = facingDir;
    query.length = HintReach;
    Cover* cover = nullptr;
    if (collisionWorld->SweepTest(query, *contactResult)) {
        cover = Cover::FindByBody(contactResult->nearestObject);
        if (cover && !cover->HasEdge(unsigned(
                         cover->ClassifySide(contactResult->nearestHit.normal, SideTolerance))))
            cover = nullptr;
    }
    if (!cover) {
        ClearCoverHint();
        return;
    }
    // Has to be kept here, because the second sweep overwrites contactResult. The distances are
    // compared squared: a cover at 2 and an obstacle at 1.5 give 2.25 < 4, and the marker stays
    // hidden.
    const float coverDistanceSquared = DistanceSquared(contactResult->point, origin);
    PrepareCollisionProbe();
    query.flagFilter = HidingObstacleFilter;
    query.origin = origin;
    query.direction = facingDir;
    query.length = HintReach;
    const bool hidden = collisionWorld->SweepTest(query, *contactResult) &&
                        DistanceSquared(contactResult->point, origin) < coverDistanceSquared;
    // Hiding the old marker first means that moving from one cover to the next does not leave two
    // markers shown; the same cover is simply shown again below.
    ClearCoverHint();
    if (hidden) return;
    coverHint = cover;
    cover->SetHidden(false);
}

void Player::SetMoveMode(int32_t mode) {
    const int32_t old = GetMoveMode();
    Actor::SetMoveMode(mode);
    // The test of the old mode keeps a repeated call with the hold mode from overwriting the saved
    // camera with the hold camera.
    if (mode == ModeCameraHold && old != ModeCameraHold) savedHoldCamera = ActiveCamera();
    if (old == ModeCameraHold && mode != ModeCameraHold && savedHoldCamera) {
        // During the hold the target getters return these stored values. They are moved to the
        // player before the camera blends back, so that the easing in cover does not start from
        // the held place.
        if (const Vec3* p = GetPosition()) cameraTargetPosition = *p;
        if (const Quat* q = GetRotation()) cameraTargetRotation = *q;
        SwitchCamera(savedHoldCamera, CameraBlendMs);
        savedHoldCamera = nullptr;
    }
}

// Returns 1 when the state was entered and 0 for index -1 or a refusal by Actor::SetState. The
// follow-up work below runs only after success, since it reads the new currentState.
int32_t Player::SetState(int32_t index, bool force) {
    if (index == -1) return 0;
    if (!Actor::SetState(index, force)) return 0;
    animFinished = false;
    const ActorStateDef* s = currentState;
    const int32_t weapon = HeldWeaponType();
    // Attacks outside cover with a firearm or a thrown weapon take their pose from the camera;
    // other melee attacks and empty hands do not.
    if (s && s->Has(ActorStateDef::Attack) &&
        (!IsMeleeOrNone(weapon) || weapon == ThrownWeaponType) && GetMoveMode() != ModeCover)
        UpdateCoverPoseFromCamera();
    if (GetMoveMode() == ModeCover && s && s->stateType == ActorStateDef::Cover) {
        // The action of a cover state sets which side the player leans to: 0 for neither, 1 or 2
        // for the two sides. Actions not listed keep the last side. MoveCover limits the turn by
        // it, and the camera target shifts and mirrors by it.
        switch (s->action) {
        case 0:
        case 4:
        case 5:
        case 29:
            coverSide = 0;
            break;
        case 2:
        case 21:
        case 26:
        case 76:
            coverSide = 1;
            break;
        case 1:
        case 22:
        case 27:
        case 75:
            coverSide = 2;
            break;
        default:
            break;
        }
    }
    return 1;
}

void Player::UpdateCoverPoseFromCamera() {
    const CameraNode* node = ActiveCameraNode();
    if (!node) return;
    const auto* mount = dynamic_cast<const Actor*>(ridden);
    // A rider is compared with the camera by the facing of its mount when that is an actor,
    // otherwise by its own.
    const Vec3& facing = IsRiding() && mount ? mount->facingDir : facingDir;
    SelectCoverPose(facing, node->GetWorldForward(), node->GetWorldRight(), !IsRiding());
}

// Picks one of three directions: the camera's view while aiming, a direction taken from the camera
// while a firearm attacks or steps out, and otherwise the edge direction, away from the wall. The
// limits are headings in radians that MoveCover builds around the heading toward the wall.
void Player::FaceInCover(float minHeading, float maxHeading) {
    const ActorStateDef* s = currentState;
    // Both places are written because MoveCover later copies the pending rotation into the
    // transform; a turn made only in the transform would be undone there.
    auto face = [this](const Quat& q) {
        SetTransform(*GetPosition(), q, GetScale());
        pendingMotion.rotation = q;
    };
    auto blendTo = [this, &face](const Quat& target) {
        Quat blended;
        QuaternionSlerp(blended, pendingMotion.rotation, target, TurnBlend);
        face(blended);
    };
    const Vec3 edge = GetCoverEdgePoint();
    const CameraNode* node = ActiveCameraNode();
    const int32_t weapon = HeldWeaponType();
    const bool firearm = GetCurrent() && weapon != MeleeWeaponType &&
                         weapon != SecondMeleeWeaponType && weapon != ThrownWeaponType &&
                         weapon != NoWeaponType;
    if (IsAiming()) {
        if (!node) return;
        Quat view;
        QuaternionLookRotation(view, node->GetWorldForward(), upDir);
        Quat blended;
        QuaternionSlerp(blended, pendingMotion.rotation, view, TurnBlend);
        face(ClampRotationYaw(blended, minHeading, maxHeading));
    } else if (node && firearm && s && (s->Has(ActorStateDef::Attack) || CoverStepOut(s))) {
        // The height is dropped so that looking up or down does not change the angle to the wall.
        Vec3 c = node->GetWorldForward();
        c.z = 0.0f;
        Vec3Normalize(c);
        const bool low = (coverFlags & CoverEdges::LowCover) != 0;
        // The edge direction points away from the wall, so the negated dot product is 1 when the
        // camera looks straight into it. At 60 degrees off that direction it is 0.5: above 0.2588,
        // so looking out of a low cover, but below 0.7071, so not out of a high one.
        const bool lookingOut = -Dot(edge, c) > (low ? LowLookOutLimit : HighLookOutLimit);
        Quat look;
        if (!lookingOut) {
            const int32_t turnAction = low ? TurnInLowCoverAction : TurnInHighCoverAction;
            // Already turning: the state to go back to stays the one the turn began in.
            if (s->action != BecameLowAction && s->action != turnAction) {
                // A step-out state is left for one of its own transitions, picked at random; from
                // another state the player comes back to that same state.
                coverTurnReturnState = CoverStepOut(s) ? s->PickRandomTransition() : stateIndex;
                const bool savedForce = forceStateChange;
                // The flag is raised only for this one action and then put back, so a forced
                // change does not carry over to later requests.
                forceStateChange = true;
                PlayAction(turnAction);
                forceStateChange = savedForce;
            }
            QuaternionLookRotation(look, c, upDir);
            blendTo(ClampRotationYaw(look, minHeading, maxHeading));
        } else {
            if (s->action == BecameLowAction && coverTurnReturnState >= 0) {
                const int32_t back = coverTurnReturnState;
                // Cleared before SetState, so the stored state is resumed once and not on each
                // following step.
                coverTurnReturnState = -1;
                SetState(back, true);
            }
            // While looking out, the body faces against the camera direction, so the limits are
            // turned by half a circle as well to lie on the side away from the wall.
            QuaternionLookRotation(look, Negated(c), upDir);
            blendTo(ClampRotationYaw(look, minHeading + Pi, maxHeading + Pi));
        }
    } else {
        // Neither aiming nor shooting: the stored state is dropped, and the body eases back to the
        // edge direction.
        coverTurnReturnState = -1;
        Quat look;
        QuaternionLookRotation(look, edge, upDir);
        blendTo(look);
    }
}

// Returns false when the slide ends here, after telling the controller which kind of end it is.
// MoveCover has checked the probe objects and passes a displacement other than zero, which the
// normalisation relies on.
bool Player::CheckCoverEdge(const Vec3& displacement) {
    Vec3 u = displacement;
    Vec3Normalize(u);
    const CollisionBody* body = capsuleBody.get();
    float w = 0.0f;
    if (body) {
        const float dx = body->worldMax.x - body->worldMin.x,
                    dy = body->worldMax.y - body->worldMin.y;
        // The diagonal of the capsule's box across the ground; a quarter of it leads the probe. A
        // box of 0.6 by 0.8 has the diagonal 1.0, so the probe starts 0.25 ahead in the direction
        // of the slide.
        w = std::sqrt(dx * dx + dy * dy);
    }
    PrepareCollisionProbe();
    CollisionQuery& query = *probeQuery;
    query.flagFilter = CoverProbeFilter;
    query.origin = Add(Add(pendingMotion.position, Scale(u, w * EdgeProbeLead)),
                       Vec3{0.0f, 0.0f, ProbeHeight});
    // In cover the player faces away from the wall, so the probe goes backwards.
    query.direction = Negated(facingDir);
    query.length = EdgeProbeLength;
    // The side bit the player slides toward: 2 along sideDir, 1 against it.
    const int32_t side = Dot(displacement, sideDir) > 0.0f ? 2 : 1;
    const int32_t edge = GetCoverEdgeByte();
    const bool hit = collisionWorld->SweepTest(query, *contactResult);
    Cover* other = nullptr;
    if (hit) {
        Cover* found = Cover::FindByBody(contactResult->nearestObject);
        if (found && found != coverSource) other = found;
    }
    // The slide ends when there is no wall behind the probe, when the wall has bent, or when
    // another cover begins on a side the present edge has no bit for.
    const bool atEnd = !hit || Dot(contactResult->nearestHit.normal, facingDir) < WallAlignment ||
                       (other && (edge & side) == 0);
    if (atEnd) {
        // Keeps the bits the edge really has, from the direction of the slide and from the flags
        // so far. With edge 0x2 and side 2 the result is 0x2 and the end corner is reported; with
        // edge 0x1, side 2 and no flags it is 0, a dead end. Both bits together also count as a
        // dead end.
        coverFlags = edge & (side | coverFlags);
        // The last pose at the wall. StopAiming puts the player back here after it has stepped
        // out.
        preCoverPosition = GetPosition() ? *GetPosition() : Vec3{};
        preCoverRotation = GetRotation() ? *GetRotation() : Quat{};
        const int32_t event = (coverFlags & 0x1)
                                  ? ((coverFlags & 0x2) ? DeadEndEvent : StartCornerEvent)
                                  : ((coverFlags & 0x2) ? EndCornerEvent : DeadEndEvent);
        const AnimationPlayer* player = GetAnimationPlayer();
        if (controller) controller->HandleTimedEvent(event, player ? player->time : 0);
        return false;
    }
    if (other) {
        coverSource = other;
        // The side bits described an end of the cover just left; only the low flag carries over
        // until the height probe renews it.
        coverFlags &= ~SideBits;
    }
    return true;
}

// Probes toward the wall at 1.5 above the pending position: a hit means a high cover, a miss a low
// one. MoveCover calls it after CheckCoverEdge, which has already confirmed the wall for a step
// that moves.
void Player::CheckCoverHeight(const Vec3& displacement) {
    const int32_t before = coverFlags & CoverEdges::LowCover;
    PrepareCollisionProbe();
    CollisionQuery& query = *probeQuery;
    query.flagFilter = CoverProbeFilter;
    query.origin = Add(pendingMotion.position, Vec3{0.0f, 0.0f, HighCoverProbeHeight});
    query.direction = Negated(facingDir);
    query.length = EdgeProbeLength;
    if (collisionWorld->SweepTest(query, *contactResult)) {
        coverFlags &= ~int32_t(CoverEdges::LowCover);
    } else {
        coverFlags |= CoverEdges::LowCover;
        // While the controller aims, the saved pose stays as it is, because StopAiming returns the
        // player to it.
        if ((coverFlags & GetCoverEdgeByte()) != 0 && !ControllerAims()) {
            preCoverPosition = GetPosition() ? *GetPosition() : Vec3{};
            preCoverRotation = GetRotation() ? *GetRotation() : Quat{};
        }
    }
    const int32_t now = coverFlags & CoverEdges::LowCover;
    // Without this, the animation and the camera blend would start again on each step along a wall
    // of even height.
    if (now == before) return;
    const bool towardSide = Dot(sideDir, displacement) < 0.0f;
    PlayAction(now ? (towardSide ? BecameLowAction : BecameLowOtherSideAction)
                   : (towardSide ? BecameHighAction : BecameHighOtherSideAction));
    SwitchCamera(Camera::SettingsOf(now ? coverCameraLow : coverCamera), CameraBlendMs);
}

// Builds the step in pendingMotion and commits it at the end. The turn comes first, then the root
// motion, then the edge and height probes, which read the pending position. If the edge check ends
// the slide, the displacement is dropped and the committed position stays.
int32_t Player::MoveCover(int32_t) {
    pendingMotion = committedMotion;
    // Without its cover (gone with its level) there is no edge to slide along.
    if (!probeQuery || !collisionWorld || !contactResult || !GetCover()) return 0;
    Quat towardWall;
    QuaternionLookRotation(towardWall, Negated(GetCoverEdgePoint()), upDir);
    const float h = Heading(towardWall);
    // The range is relative to the heading toward the wall: side 2 may turn from 0 to 90 degrees,
    // side 1 from -90 to 0, and with no side the range is a full turn.
    float a = 0.0f, b = FullTurn;
    if (coverSide & 0x2)
        a = 0.0f, b = HalfPi;
    else if (coverSide & 0x1)
        a = -HalfPi, b = 0.0f;
    const ActorStateDef* s = currentState;
    // A state that must not be interrupted keeps its direction, except a step-out, which still has
    // to follow the camera.
    if (!(s && s->Has(ActorStateDef::NotInterruptible)) || CoverStepOut(s))
        FaceInCover(h + a, h + b);

    Vec3 d{};
    // The animation itself moves the player along the wall, scaled by the definition's walk speed
    // factor. Without a model or root motion the step is zero and the edge probe is skipped, while
    // the height probe still runs.
    if (const AnimatedModelInstance* m = GetModel(); m && m->rootMotion && definition)
        d = Scale(m->rootMotion->delta, definition->walkSpeedFactor);
    pendingMotion.displacement = d;
    pendingMotion.position = Add(pendingMotion.position, d);
    if ((d.x != 0.0f || d.y != 0.0f || d.z != 0.0f) && !CheckCoverEdge(d)) return 0;
    CheckCoverHeight(d);

    if (Transform* t = GetTransform()) {
        // The position and rotation are compared first, so OnTransformChanged is not raised for a
        // step that changes neither.
        if (!NearlyEqual(t->position, pendingMotion.position)) {
            t->position = pendingMotion.position;
            OnTransformChanged(false);
        }
        const Quat& q = pendingMotion.rotation;
        if (t->rotation.x != q.x || t->rotation.y != q.y || t->rotation.z != q.z ||
            t->rotation.w != q.w) {
            t->rotation = q;
            OnTransformChanged(false);
        }
    }
    PlaceCapsule(capsuleBody.get(), pendingMotion.position, pendingMotion.rotation);
    pendingMotion.groundPoint = pendingMotion.position;
    committedMotion = pendingMotion;
    // In cover mode this only hides a marker still shown from the approach, as markers belong to
    // the ground mode.
    UpdateCoverHint();
    return 0;
}

// Aiming starts only on the ground or in cover. The controller's answer to the start event is not
// asked for, unlike in StopAiming, where it decides.
bool Player::StartAiming() {
    const int32_t mode = GetMoveMode();
    if (mode != ModeGround && mode != ModeCover) return false;
    const AnimationPlayer* player = GetAnimationPlayer();
    if (controller) controller->HandleTimedEvent(AimStartEvent, player ? player->time : 0);
    savedAimCamera = ActiveCamera();
    aiming = true;
    if (const WeaponInstance* slot = GetCurrent(); slot && slot->definition)
        PlayAt(slot->definition->aimEnterSound, GetNodePosition());
    return true;
}

bool Player::StopAiming() {
    if (currentState && currentState->Has(ActorStateDef::NotInterruptible)) return false;
    const AnimationPlayer* player = GetAnimationPlayer();
    // If the controller does not take the event, the player goes on aiming, and the result only
    // tells whether a weapon index is requested.
    if (!controller || !controller->HandleTimedEvent(AimStopEvent, player ? player->time : 0))
        return GetRequestedIndex() >= 0;
    if (const WeaponInstance* slot = GetCurrent(); slot && slot->definition)
        PlayAt(slot->definition->aimExitSound, GetNodePosition());
    aiming = false;
    const Quat remembered = GetRotation() ? *GetRotation() : Quat{};
    if (savedAimCamera) {
        SwitchCamera(savedAimCamera, AimCameraBlendMs);
        savedAimCamera = nullptr;
    }
    // The camera turns to what the player aimed at, unless that was right before it.
    if (const CameraNode* node = ActiveCameraNode(); node && probeQuery && collisionWorld) {
        const Vec3 c = node->GetWorldPosition();
        const Vec3 f = node->GetWorldForward();
        // The probe starts as far along the view as the player is from the camera, so what lies
        // between the two is skipped. With the player 4 away, a hit 2 beyond the start is under
        // the limit of 3 and ignored, while one 10 beyond it turns the cameras.
        const float d = std::sqrt(DistanceSquared(GetNodePosition(), c));
        PrepareCollisionProbe();
        CollisionQuery& query = *probeQuery;
        query.origin = Add(c, Scale(f, d));
        query.direction = f;
        query.length = StopAimRayLength;
        if (collisionWorld->SweepTest(query, *contactResult) &&
            DistanceSquared(contactResult->point, query.origin) >
                StopAimMinLookDistance * StopAimMinLookDistance)
            if (CameraManager* cameras = Cameras())
                cameras->SetLookAtTargetAll(contactResult->point, CameraBlendMs, CameraSmoothing,
                                            false, false);
    }
    Quat heading;
    // Aiming may have tilted the player; only the heading is kept, so it stands upright again.
    QuaternionFromEuler(heading, 0.0f, 0.0f, Heading(remembered));
    Transform* t = GetTransform();
    if (!t) return true;
    if (t->rotation.x != heading.x || t->rotation.y != heading.y || t->rotation.z != heading.z ||
        t->rotation.w != heading.w) {
        t->rotation = heading;
        OnTransformChanged(false);
    }
    // In cover the pose saved at the wall takes the place of the heading just set and also undoes
    // the step out.
    if (GetMoveMode() == ModeCover) {
        if (!NearlyEqual(t->position, preCoverPosition)) {
            t->position = preCoverPosition;
            OnTransformChanged(false);
        }
        const Quat& q = preCoverRotation;
        if (t->rotation.x != q.x || t->rotation.y != q.y || t->rotation.z != q.z ||
            t->rotation.w != q.w) {
            t->rotation = q;
            OnTransformChanged(false);
        }
    }
    return true;
}

// Although const, this updates the stored target, and in cover each call moves it closer to its
// goal. The speed of the easing therefore depends on how often it is called. The hold mode returns
// the stored position unchanged.
const Vec3& Player::GetCameraTargetPosition() const {
    const int32_t mode = GetMoveMode();
    if (mode == ModeCameraHold) return cameraTargetPosition;
    const Vec3* own = GetPosition();
    const Vec3 p = pivotNode ? NodeWorldPosition(*pivotNode) : own ? *own : Vec3{};
    // Covers the fraction k of the remaining way: with k = 0.1 a target 10 away moves by 1 and
    // leaves 9.
    auto ease = [this](const Vec3& toward, float k) {
        cameraTargetPosition =
            Add(cameraTargetPosition, Scale(Sub(toward, cameraTargetPosition), k));
    };
    if (mode == ModeCover && ControllerAims()) {
        ease(p, AimTargetEase);
    } else if (mode == ModeCover && GetCover()) {
        Quat r;
        QuaternionLookRotation(r, GetCoverEdgePoint(), upDir);
        // The sideways axis of the edge direction; side 2 shifts the target along it and side 1
        // against it.
        const Vec3 s = Rotate(r, Vec3{-1.0f, 0.0f, 0.0f});
        Vec3 point = p;
        if (coverSide & 0x2) {
            point = Add(point, Scale(s, LeanOffset));
            // Holding the key adds the offset a second time, so the target moves 1.2 sideways
            // instead of 0.6.
            if (KeyDown(VirtualPad::FirstSectorKey)) point = Add(point, Scale(s, LeanOffset));
        }
        if (coverSide & 0x1) {
            point = Sub(point, Scale(s, LeanOffset));
            if (KeyDown(VirtualPad::FirstSectorKey + 4)) point = Sub(point, Scale(s, LeanOffset));
        }
        if ((coverFlags & CoverEdges::LowCover) && KeyDown(VirtualPad::FirstSectorKey + 2))
            point = Add(point, Scale(upDir, LowCoverRise));
        // Normalised, so the target leads the slide by the same 0.5 at any speed.
        Vec3 lead = committedMotion.displacement;
        Vec3Normalize(lead);
        point = Add(point, Scale(lead, MotionLead));
        ease(point, CoverTargetEase);
    } else if (IsRiding()) {
        cameraTargetPosition = GetNodePosition();
    } else {
        // Stored without easing. It also serves as the starting point when cover begins to ease.
        cameraTargetPosition = p;
    }
    return cameraTargetPosition;
}

// The first that applies wins: the held rotation, that of the mount, that of the pivot node, and
// last the player's own.
const Quat& Player::GetCameraTargetRotation() const {
    if (GetMoveMode() == ModeCameraHold) return cameraTargetRotation;
    if (IsRiding()) return GetNodeRotation();
    if (pivotNode) return pivotNode->GetWorldRotation();
    return GetRotation() ? *GetRotation() : Entity::IdentityRotation;
}

const Vec3& Player::GetCameraTargetScale() const {
    // Shared by all calls, as a reference is returned; x is set anew each time, to -1 for side 2
    // and 1 otherwise.
    static Vec3 mirrored{1.0f, 1.0f, 1.0f};
    mirrored.x = (coverSide & 0x2) ? -1.0f : 1.0f;
    const ActorStateDef* s = currentState;
    // The mirrored scale applies only in cover, while aiming or in actions 40 to 49; otherwise the
    // camera target's own scale is used.
    if (GetMoveMode() == ModeCover &&
        (ControllerAims() ||
         InStateActions(s, ActorStateDef::Cover, FirstMirroredAction, LastMirroredAction)))
        return mirrored;
    return CameraTarget::GetTargetScale();
}
