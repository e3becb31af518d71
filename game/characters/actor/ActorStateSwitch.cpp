// Switching the actor's state: resolving a request to the variant that suits the character,
// and entering it with its animation, ranges and weapon bookkeeping.
#include "engine/core/StateMachineData.h"
#include "engine/core/Transform.h"
#include "game/characters/Actor.h"
#include "game/characters/actor/ActorController.h"
#include "game/characters/actor/ActorStateCollection.h"
#include "game/characters/bones/BoneAimController.h"
#include "scene/animation/Animation.h"
#include "scene/animation/AnimationCache.h"
#include "scene/animation/AnimationPlayer.h"
#include "scene/collision/CollisionMath.h"
#include "scene/collision/CollisionQuery.h"
#include "scene/graph/RenderScene.h"
#include "scene/graph/SceneNode.h"
#include "sound/SoundManager.h"

#include <algorithm>

namespace {

using collision::Dot;

constexpr int32_t IdleAction = 1;
// The landing state: entered while the pivot still hangs above the ground, the actor falls.
constexpr int32_t LandingAction = 39;
constexpr int32_t IdleVariantAction = 13;
constexpr int32_t HolsteredAttackAction = 22;
constexpr int32_t HandWeaponType = 6;
constexpr float SoundStopFadeSeconds = 0.1f;
constexpr int32_t StateSoundKind = 8;
constexpr int32_t LoopSoundFadeMs = 500;
constexpr int32_t CoverWeaponTypeAsMelee = 9;
constexpr float CoverEdgeProbe = 1.0f;
constexpr float CoverPeekProbe = 0.7f;
constexpr int32_t AllCoverEdges = 255;
constexpr int32_t PeekLeftAction = 4;
constexpr int32_t PeekRightAction = 5;
constexpr int32_t FirstCoverTurnAction = 45;
constexpr int32_t LastCoverTurnAction = 49;
constexpr int32_t CoverBlockedEvent = 23;
constexpr int32_t CoverLeftOpenEvent = 24;
constexpr int32_t CoverRightOpenEvent = 25;
// Below this cosine against the world's up axis a crawling character counts as not upright.
constexpr float UprightDot = 0.5f;

// The action a cover move is redirected to when cover ends on one side or both (bit 0, bit 1
// of the edge probes), for low (type 1) and high cover.
int32_t CoverRedirect(int32_t coverType, int32_t edges) {
    // Results are slots of the collection's actionTable, not state indices. Edges 1 falls through
    // to 34 for low cover and 31 for high; 2 gives 32 or 29, 0 gives 33 or 30. A value of 3 is
    // kept out by the caller, since cover then continues on both sides.
    const bool low = coverType == 1;
    if (edges == 0) return low ? 33 : 30;
    if (edges == 2) return low ? 32 : 29;
    return low ? 34 : 31;
}

} // namespace

// Picks the ground value handed to FindVariant. It is 0 outside crawl mode; a crawling character
// gets 1 once its up vector has a cosine below 0.5 to the world's up axis, a lean of more than 60
// degrees. Without a scene, z is up.
int32_t Actor::GroundClass(const ActorStateDef& q) const {
    if (moveMode != ModeCrawl) return 0;
    const RenderScene* scene = RenderScene::GetCurrent();
    const Vec3 w = scene ? scene->GetUpAxis() : Vec3{0.0f, 0.0f, 1.0f};
    const bool tumbling = currentState && currentState->Has(ActorStateDef::NotInterruptible);
    int32_t g = Dot(w, tumbling ? flightUp : upDir) < UprightDot ? 1 : 0;
    if (q.Has(ActorStateDef::NotInterruptible) && GetKind() == Kind::Npc) {
        const Transform* t = GetTransform();
        Vec3 r = w;
        if (t) QuaternionRotateVector(r, t->rotation, w);
        const bool bodyUpright = Dot(w, r) >= UprightDot;
        const bool upUpright = Dot(w, upDir) >= UprightDot;
        // Body tilted and upDir upright gives 3, both tilted 1, body upright and upDir tilted 2,
        // both upright 0. With no transform r stays the world axis, so the body counts as upright.
        g = !bodyUpright ? (upUpright ? 3 : 1) : (upUpright ? 0 : 2);
    }
    return g;
}

// Maps a requested index to the state that SetState enters, or -1 to refuse. A negative index
// resolves the current state again. The call is not a pure query: it can start drawing the weapon,
// and a peek in cover can take a transition of its own.
int32_t Actor::ResolveState(int32_t index) {
    const ActorStateDef* q = index < 0 ? currentState : GetStateDef(index);
    if (!q) return -1;
    if (q->stateType == ActorStateDef::Uncontrolled && q->action == LandingAction && pivotNode) {
        // The matrix is refreshed first so that the height comes from the current pose.
        // contactResult is read only after FindGround succeeds; a pivot more than stepOffset.z
        // above that point returns the fall state directly, without variant matching.
        pivotNode->RefreshWorldMatrix();
        const Matrix4& world = pivotNode->worldMatrix;
        const Vec3 pivot{world.m[12], world.m[13], world.m[14]};
        if (FindGround(pivot) && pivot.z - contactResult->point.z > stepOffset.z)
            return stateCollection->fallState;
    }
    if (q->stateType == ActorStateDef::Navigation &&
        (q->action == IdleAction || q->action == IdleVariantAction))
        return stateCollection->PickRandomAlternative(index);
    // An attack while the weapon is holstered draws it first; the request is refused.
    if (q->Has(ActorStateDef::Attack) && IsHolstered() &&
        !(q->stateType == ActorStateDef::Navigation && q->action == HolsteredAttackAction)) {
        DrawForAttack();
        return -1;
    }
    // These defaults describe empty hands. The carried weapon counts only when it is drawn, when a
    // switch is requested, or when the state itself carries a HoldsWeapon bit, which lets a
    // holstered weapon still select its variant.
    int32_t heldType = HandWeaponType;
    int32_t heldCustom = 0;
    int32_t subtype = -1;
    if (hasWeapon && (!IsHolstered() || switchRequested ||
                      q->Has(ActorStateDef::HoldsWeaponA | ActorStateDef::HoldsWeaponB))) {
        heldType = weaponType;
        heldCustom = customWeapon;
        subtype = weaponSubtype;
    }
    int32_t requested = q->index;
    if (q->stateType == ActorStateDef::Cover && coverSource) {
        const int32_t edge = GetCoverEdgeByte();
        if (heldType == CoverWeaponTypeAsMelee) heldType = 0;
        const int32_t current = currentState ? currentState->action : -1;
        if (q->action <= 2 &&
            !(current >= FirstCoverTurnAction && current <= LastCoverTurnAction)) {
            const int32_t edges =
                (ProbeCoverEdge(CoverEdgeProbe, edge) | ProbeCoverEdge(-CoverEdgeProbe, edge)) & 3;
            if (edges != 3) {
                const int32_t target =
                    stateCollection->actionTable[size_t(CoverRedirect(q->coverType, edges))];
                if (target >= 0 && GetStateDef(target)) requested = target;
            }
        } else if (q->action == PeekLeftAction || q->action == PeekRightAction) {
            const bool left = q->action == PeekLeftAction;
            const int32_t open =
                ProbeCoverEdge(left ? -CoverPeekProbe : CoverPeekProbe, AllCoverEdges);
            if (open != 0) {
                // The cover event is matched against the state asked for; when it takes no
                // transition the current state is given back, so that it still matches stateIndex.
                ActorStateDef* before = currentState;
                currentState = const_cast<ActorStateDef*>(q);
                // With open 2 and edge 1 no bit is shared and event 23 is sent; open 1 with edge 1
                // sends 24 for a left peek and 25 for a right one.
                const int32_t event = (open & edge) == 0 ? CoverBlockedEvent
                                      : left             ? CoverLeftOpenEvent
                                                         : CoverRightOpenEvent;
                const AnimationPlayer* player = GetAnimationPlayer();
                // A handled event has already led to its own state change, so -1 stops the outer
                // SetState from entering a second one.
                if (controller && controller->HandleTimedEvent(event, player ? player->time : 0))
                    return -1;
                currentState = before;
            }
        }
    }
    const int32_t ground = GroundClass(*q);
    return stateCollection->FindVariant(requested, variantValue, heldType, heldCustom, subtype,
                                        ground, coverPose);
}

// Returns 1 when a state is entered or kept and 0 when the request is refused. The order matters:
// animation time and root motion are read from the old state before the new animation starts, and
// ranges and speeds are set after it. The force argument only permits blending; it does not
// override an uninterruptible state, which takes forceStateChange.
int32_t Actor::SetState(int32_t index, bool force) {
    if (index < 0 || !stateCollection || index >= stateCollection->GetStateCount()) return 0;
    const int32_t r = ResolveState(index);
    if (r < 0) return 0;
    AnimationPlayer* player = GetAnimationPlayer();
    const int32_t keptTime = player ? player->time : 0;
    ActorStateDef* old = currentState;
    // Started ahead of the interruptibility test, so a request for the corpse state begins the
    // death sequence even when the state change itself is then refused.
    if (r == stateCollection->corpseState && !dead) StartDeathSequence();
    if (!forceStateChange && old && old->Has(ActorStateDef::NotInterruptible)) return 0;

    if (SoundManager* sounds = SoundManager::GetInstance())
        for (int32_t id : stateSoundIds)
            if (sounds->IsPlaying(id)) sounds->StopSound(id, SoundStopFadeSeconds);
    stateSoundIds.clear();

    const RootMotionCapture captured = CaptureRootMotion();
    ActorStateDef* n = old;
    const bool sameState = r == stateIndex && !restartSameState;
    if (!sameState) {
        n = stateCollection->GetState(r);
        const PooledString& name = n->GetAnimationName(
            GetKind() == Kind::Player ? ActorStateDef::PlayerVariant : variantValue);
        // Refused before stateIndex and currentState are written, so the two keep naming the same
        // state.
        if (name.IsEmpty()) return 0;
        // Entering an attack from a state that is none cuts straight in, as do a restart and the
        // exit from an uninterruptible state; one attack following another may still blend.
        const bool suppressed =
            restartSameState || (old && old->Has(ActorStateDef::NotInterruptible)) ||
            (!(old && old->Has(ActorStateDef::Attack)) && n->Has(ActorStateDef::Attack));
        const bool fades = force && n->blendTime >= 0 && !suppressed;
        stateIndex = r;
        currentState = n;
        PlayStateAnimation(name, fades && n->blendTime > 0, fades ? n->blendTime : 0, n->loops);
        // Fetched again, as the animation change may have put another player in place. The group
        // test already sees the new state: those in the weapon work group keep the speed they
        // find, the others return to 1.
        player = GetAnimationPlayer();
        if (player && !IsStateInGroups(0x20)) player->speed = 1.0f;
        rootMotionScale = 1.0f;
        if (randomSoundRecord == StateSoundKind && !stateSoundPlayer.AreAllSlotsFree() &&
            stateSoundPlayer.HasLoopingSlot())
            stateSoundPlayer.StopAll(LoopSoundFadeMs);
        // Lets a random sound that does not repeat play once more in the new state.
        randomSoundStateBound = false;
    }

    HandOverRootMotion(old, captured);

    // Ranges apply on every entry, the kept state's included.
    bool timeKept = false;
    if (player && n->rangeStart >= 0 && n->rangeEnd >= 0) {
        player->rangeStart = n->rangeStart;
        player->rangeEnd = n->rangeEnd;
        // Going from navigation action 33 to 34, both flagged 0x400, a time of 350 stays 350
        // instead of jumping to rangeStart, so the motion goes on without a restart.
        timeKept = old && old->Has(ActorStateDef::KeepsAnimationTime) &&
                   n->Has(ActorStateDef::KeepsAnimationTime);
        player->time = timeKept ? keptTime : n->rangeStart;
    }
    if (player && n->loopStart >= 0) player->loopStart = n->loopStart;
    if (player && n->loopEnd >= 0) player->loopEnd = n->loopEnd;
    // The state's upper-body animation goes to the aim layer; the key only tells a change.
    const bool namesAimAnimation = !n->shootAnimation.IsEmpty();
    if (namesAimAnimation && aimController)
        aimController->SetAimAnimation(
            AnimationCache::GetInstance()->GetAnimation(n->shootAnimation),
            std::max<int32_t>(n->loopStart, 0));

    if (old) {
        if (old->Has(ActorStateDef::Attack)) UpdateFireState();
        if (n->Has(ActorStateDef::Attack)) SyncAttackAnimSpeed();
        if (old->Has(ActorStateDef::Hurting) && !n->Has(ActorStateDef::Hurting))
            hitSet[0] = hitSet[1] = 0;
        // A reload plays over the weapon's reload time; a time of 0 or less plays at speed 1.
        if (n->Has(ActorStateDef::Reload) && namesAimAnimation) {
            // The aim layer plays such a reload, stretched to the reload time.
            const float reloadMs = GetReloadTimeMs();
            // An overlay of 900 against a reload of 1800 ms runs at 0.5. The floor of 1 keeps the
            // speed above zero for an empty overlay.
            const float length = float(std::max(GetShootOverlayLength(), 1));
            SetAimSpeed(reloadMs > 0.0f ? length / reloadMs : 1.0f);
            if (player) player->speed = 1.0f;
            StartShootOverlay(!timeKept);
        } else if (n->Has(ActorStateDef::Reload) && player && !timeKept) {
            const float reloadMs = GetReloadTimeMs();
            player->speed =
                reloadMs > 0.0f
                    ? float(std::max(player->rangeEnd - player->rangeStart, 1)) / reloadMs
                    : 1.0f;
        }
    }
    // Entering cover places the actor at the cover point; leaving it remembers where it was.
    if (moveMode == ModeCover) {
        Transform* t = GetTransform();
        if (enteringCover) {
            if (t) t->position = coverPosition;
            enteringCover = false;
        }
        if (old && old->Has(ActorStateDef::CoverLeaving) && t) {
            preCoverPosition = t->position;
            preCoverRotation = t->rotation;
        }
    }
    EvaluatePoseNow();
    // The fall's starting point follows the actor on each change of state, except when an airborne
    // state is entered while already moving down; a fall spread over several airborne states is
    // thus measured from its beginning.
    if (!(n->Has(ActorStateDef::Airborne) && committedMotion.fallVelocity.z < 0.0f))
        if (const Vec3* position = GetPosition()) fallStartPosition = *position;
    return 1;
}

int32_t Actor::SetStateByLabel(const PooledString& name) {
    if (!stateCollection || !stateCollection->GetMachine()) return 0;
    return SetState(stateCollection->GetMachine()->FindState(name), true);
}

int32_t Actor::SaddleDeathState() const {
    if (!stateCollection) return -1;
    // The fall of the mount's drive type; a mount without a state counts as drive type 0.
    const auto* mount = dynamic_cast<const Actor*>(ridden);
    const ActorStateDef* mountState = mount ? mount->currentState : nullptr;
    const int32_t driveType = mountState ? mountState->driveType : 0;
    return stateCollection->FindDriveState(driveType, SaddleDeathAction);
}

int32_t Actor::PlayAction(int32_t action) {
    if (!stateCollection || action < 0 || action >= ActorStateCollection::ActionCount) return 0;
    const int32_t index = stateCollection->actionTable[size_t(action)];
    const ActorStateDef* state = index >= 0 ? GetStateDef(index) : nullptr;
    return state ? SetState(state->index, true) : 0;
}

bool Actor::IsPlayingAction(int32_t action) const {
    if (!stateCollection || !currentState || action < 0 ||
        action >= ActorStateCollection::ActionCount)
        return false;
    // Compared with the table's own entry, so a variant that ResolveState chose in its place does
    // not count as playing this action.
    return stateCollection->actionTable[size_t(action)] == currentState->index;
}

void Actor::OnStateFinished() {
    if (!currentState) return;
    const int32_t next = currentState->PickRandomTransition();
    if (next >= 0) SetState(next, true);
}
