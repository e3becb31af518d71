/*
 * Ties a sound player to a placed object, so that the sound follows the object and obeys its
 * enabled state. LoadProperties decides whether the player may start the label by itself; each
 * Update then takes over the attached node's transform and lets the player cull, move or replay
 * its sounds from there. The player's default fade is shared state: SetEnabled and SetActive set
 * it before stopping, and later culling uses it too.
 */
#include "sound/SoundEmitter.h"

#include "engine/core/Transform.h"
#include "scene/graph/SceneNode.h"

#include <algorithm>
#include <cmath>

namespace {

// Smaller moves of the attached node are not followed.
constexpr float PositionTolerance = 0.00005f;

// This is a label of its own, not the "none" that the player uses for no sound.
bool IsNullLabel(const PooledString& label) {
    static const PooledString null("null");
    return label == null;
}

// Compares exactly, so a quaternion and its negation differ although they are the same rotation;
// that costs one extra propagation.
bool Differs(const Quat& a, const Quat& b) {
    return a.x != b.x || a.y != b.y || a.z != b.z || a.w != b.w;
}

} // namespace

SoundEmitter::SoundEmitter(const LevelTypeDesc* typeRecord) : WorldObject(typeRecord) {
    player.SetOwner(this);
}

SoundEmitter::~SoundEmitter() {
    SetUpdating(false);
}

const PooledString* SoundEmitter::GetTypeName() const {
    static const PooledString name("soundEmitter");
    return &name;
}

void SoundEmitter::LoadProperties() {
    WorldObject::LoadProperties();
    // The player reads its label through the owner and loads nothing without one.
    player.SetOwner(this);
    player.LoadProperties();
    static const PooledString AutoPlayName("autoPlay");
    GetBoolProperty(AutoPlayName, autoPlay);
    SetUpdating(true);
    const bool nullLabel = IsNullLabel(player.GetLabel());
    // It stays enabled only with autoPlay and a looping or "null" label. A one-shot with autoPlay
    // is disabled here and plays once for each SetActive(true, ...).
    if (!autoPlay || !(nullLabel || player.IsLooping())) SetEnabled(false);
    player.SetAutoReplay(nullLabel || player.IsLooping());
}

void SoundEmitter::Update(uint32_t elapsedMs) {
    WorldObject::Update(elapsedMs);
    // Runs before the player, which reads the owner's position.
    FollowAttachedNode();
    player.UpdateFromOwner();
}

void SoundEmitter::SetEnabled(bool enable) {
    // Switching through this path is abrupt: the default fade becomes 0 before the sounds are
    // stopped.
    player.SetDefaultFade(0);
    WorldObject::SetEnabled(enable);
    if (!enable) player.StopAll(player.GetDefaultFade());
}

void SoundEmitter::SetActive(bool enable, int32_t fadeMs) {
    // A negative fade from a script is none: as the default it would mean itself.
    player.SetDefaultFade(std::max(fadeMs, 0));
    // Calls the base directly, since this class's SetEnabled would reset the fade just stored to
    // 0.
    WorldObject::SetEnabled(enable);
    if (enable && !player.GetAutoReplay()) {
        const Vec3* at = GetPosition();
        player.Play(at ? *at : Vec3{}, player.GetDefaultFade());
    } else if (!enable) {
        player.StopAll(player.GetDefaultFade());
    }
}

void SoundEmitter::FollowAttachedNode() {
    SceneNode* attachedNode = anchor.GetAttachTarget();
    if (!attachedNode) return;
    // The matrix may be stale; elements 12 to 14 hold its translation.
    attachedNode->RefreshWorldMatrix();
    const Matrix4& world = attachedNode->worldMatrix;
    const Vec3 position{world.m[12], world.m[13], world.m[14]};
    Transform& own = EnsureTransform();
    if (std::fabs(own.position.x - position.x) > PositionTolerance ||
        std::fabs(own.position.y - position.y) > PositionTolerance ||
        std::fabs(own.position.z - position.z) > PositionTolerance) {
        own.position = position;
        PropagateTransform();
    }
    const Quat rotation = attachedNode->GetWorldRotation();
    if (Differs(own.rotation, rotation)) {
        EnsureTransform().rotation = rotation;
        PropagateTransform();
    }
}
