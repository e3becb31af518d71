/*
 * Keeps an entity's placement, properties, parent link and clip playback, and reads and writes
 * them as records. A level record holds clip and parent as ids; LoadProperties turns these into
 * pointers, so the scene's tables must be filled first, and FinishInit then applies the clip's
 * start and prunes the properties. SetTransform takes local values while a parent link exists, and
 * a change travels down the child lists. Child lists and lister lists mirror each other and must
 * stay free of loops. Clip bindings point into the property array, so pruning has to move them
 * too.
 */
#include "world/Entity.h"

#include "engine/core/Application.h"
#include "engine/core/DataReader.h"
#include "engine/core/Log.h"
#include "engine/core/PooledString.h"
#include "engine/core/StreamStrings.h"
#include "engine/core/System.h"
#include "render/driver/DeviceProfile.h"
#include "scene/animation/AnimationCache.h"
#include "world/LevelClip.h"
#include "world/LevelScene.h"
#include "world/LevelTypeDesc.h"
#include "world/ObjectPath.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

const Vec3 Entity::ZeroVector{0.0f, 0.0f, 0.0f};
const Quat Entity::IdentityRotation{0.0f, 0.0f, 0.0f, 1.0f};
const Vec3 Entity::UnitScale{1.0f, 1.0f, 1.0f};

namespace {

// The tolerance per axis, also used for scales and for vector keys. SetTransform does not store a
// smaller move, so tiny steps add up against the old value until they pass it.
constexpr float PositionTolerance = 0.00005f;
constexpr float ScaleLow = 0.99995f;
constexpr float ScaleHigh = 1.00005f;
constexpr uint32_t ClipTimeForceApply = 99999999;
constexpr uint8_t PropertyTag = 'p';
// Embedded objects nest records inside records; a crafted file must not exhaust the stack. The
// reader counts one nesting for the whole file, folders and records together.
constexpr int MaxRecordDepth = 64;

// Save record presence bits.
constexpr uint8_t SavePosition = 0x04;
constexpr uint8_t SaveRotation = 0x08;
constexpr uint8_t SaveScale = 0x10;
constexpr uint8_t SaveParent = 0x20;

// The last id given out, shared by all entities.
uint32_t idCounter = 0;

bool NearPosition(const Vec3& a, const Vec3& b) {
    return std::fabs(a.x - b.x) <= PositionTolerance && std::fabs(a.y - b.y) <= PositionTolerance &&
           std::fabs(a.z - b.z) <= PositionTolerance;
}

bool IsUnitScale(const Vec3& s) {
    return s.x >= ScaleLow && s.x <= ScaleHigh && s.y >= ScaleLow && s.y <= ScaleHigh &&
           s.z >= ScaleLow && s.z <= ScaleHigh;
}

// An exact comparison, so the smallest turn counts as a change. A rotation and its negated form
// count as different although they turn alike.
bool SameRotation(const Quat& a, const Quat& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

bool IsIdentityRotation(const Quat& q) {
    return q.x == 0.0f && q.y == 0.0f && q.z == 0.0f && q.w == 1.0f;
}

// Property names match ignoring the case of A to Z only; a missing text is the empty string.
bool NameEquals(const PooledString* propertyName, const char* b) {
    const char* a = propertyName ? propertyName->c_str() : "";
    size_t length = std::strlen(a);
    if (length != std::strlen(b)) return false;
    for (size_t i = 0; i < length; ++i) {
        char ca = a[i] >= 'A' && a[i] <= 'Z' ? char(a[i] + 32) : a[i];
        char cb = b[i] >= 'A' && b[i] <= 'Z' ? char(b[i] + 32) : b[i];
        if (ca != cb) return false;
    }
    return true;
}

} // namespace

// The setters are called from a constructor, so they run as Entity's own versions even for a
// derived object.
Entity::Entity(const LevelTypeDesc* type) {
    SetEnabled(true);
    SetVisible(true);
    pruneProperties = true;
    typeRecord = type;
}

Entity::~Entity() {
    // The hook runs first, while the links, lists and properties are still there to look at.
    if (goneHook) goneHook(this);
    if (parentLink && parentLink->parent)
        std::exchange(parentLink->parent, nullptr)->RemoveChild(this);
    // Lists that took this entity without a link drop it too, so none keeps a dangling entry.
    if (listedBy) {
        // The list is moved out before the walk, and EraseChildEntry touches only the lister's
        // side, so nothing alters the list being walked.
        std::unique_ptr<std::vector<Entity*>> listers = std::move(listedBy);
        for (Entity* lister : *listers) lister->EraseChildEntry(this);
    }
    // Every child goes, attached through a link or only listed: the list is taken first, so no
    // child can keep the loop going.
    if (children) {
        std::unique_ptr<std::vector<Entity*>> list = std::move(children);
        for (Entity* child : *list) {
            // This has to be done by hand: children is already null, so the RemoveChild that
            // SetParent calls returns before it reaches its own DropLister.
            child->DropLister(this);
            if (child->parentLink && child->parentLink->parent == this) child->SetParent(nullptr);
        }
    }
    // The properties (and the embedded objects they own) go with the last share of the array.
    properties.reset();
}

uint32_t Entity::NextUniqueObjectId() {
    // 0 means "no id", so the counter passes over it when it wraps.
    if (++idCounter == 0) ++idCounter;
    return idCounter;
}

// Keeps fresh ids above those already in use: after raising to 500 the next id is 501. A lower id
// changes nothing.
void Entity::RaiseIdCounter(uint32_t id) {
    if (id > idCounter) idCounter = id;
}

Transform& Entity::EnsureTransform() {
    if (!transform) transform = std::make_unique<Transform>();
    return *transform;
}

// Embedded objects load first, then the ids from the record become pointers. A clip or parent that
// cannot be found simply ends the binding or link.
void Entity::LoadProperties() {
    if (properties) {
        for (EntityProperty& property : *properties) property.LoadEmbedded();
    }
    LevelScene* scene = LevelScene::GetCurrent();
    if (clipBinding && clipBinding->pendingClipId != 0) {
        LevelClip* clip =
            scene ? scene->clips.FindById(uint32_t(clipBinding->pendingClipId)) : nullptr;
        // Cleared before the bind, because binding a null clip frees clipBinding.
        clipBinding->pendingClipId = 0;
        BindClip(clip);
    }
    if (parentLink && parentLink->parentId != 0) {
        Entity* parent = scene ? scene->entities.FindById(uint32_t(parentLink->parentId)) : nullptr;
        // If the parent is missing, this drops the link, and the entity keeps the placement that
        // the record gave it.
        SetParent(parent);
    }
    flags |= FlagPropertiesLoaded;
}

void Entity::FinishInit() {
    if (properties) {
        for (EntityProperty& property : *properties) property.FinishEmbedded();
    }
    PropagateTransform();
    if (clipBinding && clipBinding->clip) {
        // SetClipTime returns early when the time does not change. A fresh binding may already
        // stand at 0, so a time far from it is put in to make the next call apply the clip.
        clipBinding->timeMs = ClipTimeForceApply;
        SetClipTime(0);
    }
    if (properties && pruneProperties) PruneProperties();
    flags |= FlagInitialised;
}

// Works in three steps: number the properties that stay, note the old index behind each binding,
// then erase and point the bindings at the new places. If the first and third of three properties
// stay, the new indices are 0, none and 1, so a binding to the third moves to index 1.
void Entity::PruneProperties() {
    EntityPropertyArray& list = *properties;
    // Clip bindings point into the list, which closes its gaps: each binding follows its
    // property to its new place, and goes with a property that goes.
    std::vector<size_t> newIndex(list.size(), SIZE_MAX);
    size_t kept = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].IsKept()) newIndex[i] = kept++;
    }
    if (kept == list.size()) return;
    // The old indices must be taken before anything is erased, while the binding pointers still
    // match the places in the array.
    std::vector<size_t> boundAt;
    if (clipBinding) {
        for (const EntityClipBinding::PropertyBinding& binding : clipBinding->propertyBindings)
            boundAt.push_back(size_t(binding.property - list.data()));
    }
    // Going from the back keeps the indices of the entries still to be visited valid.
    for (size_t i = list.size(); i-- > 0;) {
        if (!list[i].IsKept()) list.erase(list.begin() + ptrdiff_t(i));
    }
    if (!clipBinding) return;
    std::vector<EntityClipBinding::PropertyBinding>& bindings = clipBinding->propertyBindings;
    size_t out = 0;
    for (size_t b = 0; b < bindings.size(); ++b) {
        const size_t at = boundAt[b];
        if (at >= newIndex.size() || newIndex[at] == SIZE_MAX) continue;
        // Rewriting in place works because out never runs ahead of b.
        bindings[out++] = {&list[newIndex[at]], bindings[b].track};
    }
    bindings.resize(out);
}

void Entity::Update(uint32_t) {
    // A playing clip advances by the application's logic step, whatever the caller passes.
    if ((flags & FlagClipPlaying) && clipBinding && clipBinding->clip) {
        Application* application = System::GetApplication();
        // Without an application the step is 0, which applies the clip again at its current time.
        ApplyClip(application ? application->GetStepTime().ms : 0);
    }
}

// The result is never null: without a transform it points to the shared zero vector. A pointer
// into the transform is good only until that transform is replaced.
const Vec3* Entity::GetPosition() const {
    return transform ? &transform->position : &ZeroVector;
}

const Quat* Entity::GetRotation() const {
    return transform ? &transform->rotation : &IdentityRotation;
}

const PooledString* Entity::GetTypeName() const {
    return typeRecord ? typeRecord->name : nullptr;
}

const PooledString* Entity::GetClassName() const {
    return GetTypeName();
}

// This version succeeds in all cases, yet the callers test the result before they use the values.
bool Entity::GetPositionRotation(Vec3& outPosition, Quat& outRotation) const {
    outPosition = transform ? transform->position : ZeroVector;
    outRotation = transform ? transform->rotation : IdentityRotation;
    return true;
}

void Entity::PlaceMapIcon(int, int, float) {}

// Asking for an unavailable object to be enabled clears the flag instead.
void Entity::SetEnabled(bool on) {
    if (on && IsAvailable())
        flags |= FlagEnabled;
    else
        flags &= ~FlagEnabled;
}

// Availability is tested again here, because the high-tier flag may be set after the entity was
// enabled, as ReadStateProperties does.
bool Entity::IsEnabled() const {
    return (flags & FlagEnabled) != 0 && IsAvailable();
}

// Only entities that carry the high-tier flag depend on the device; the others are available
// everywhere.
bool Entity::IsAvailable() const {
    if ((flags & FlagHighTierOnly) == 0) return true;
    return IsHighQualityProfile(GetDeviceProfileId());
}

void Entity::SetVisible(bool on) {
    SetHidden(!on);
}

// The mirror image of SetEnabled: an unavailable entity ends up hidden whatever is asked.
void Entity::SetHidden(bool hidden) {
    if (!hidden && IsAvailable())
        flags &= ~FlagHidden;
    else
        flags |= FlagHidden;
}

// The two defaults act only when present and false, and the device property only when present and
// true. Anything else leaves the state as it was.
void Entity::ReadStateProperties() {
    if (GetPropertyCount() == 0) return;
    static const PooledString defaultEnabled("DefaultEnabled");
    static const PooledString defaultVisible("DefaultVisible");
    static const PooledString onlyOnIpad2("onlyOnIpad2");
    bool value = false;
    if (HasProperty(defaultEnabled) && GetBoolProperty(defaultEnabled, value) && !value)
        SetEnabled(false);
    value = false;
    if (HasProperty(defaultVisible) && GetBoolProperty(defaultVisible, value) && !value)
        SetHidden(true);
    value = false;
    // Only the flag is set, not the hidden state. Code that draws or updates therefore has to ask
    // IsAvailable as well, as Deco::Draw does.
    if (HasProperty(onlyOnIpad2) && GetBoolProperty(onlyOnIpad2, value) && value)
        flags |= FlagHighTierOnly;
}

// A null clip removes the whole binding, including range and time, so references to it must not be
// used afterwards.
void Entity::BindClip(LevelClip* clip) {
    if (clip == nullptr) {
        clipBinding.reset();
        return;
    }
    if (!clipBinding) clipBinding = std::make_unique<EntityClipBinding>();
    clipBinding->clip = clip;
    // The range becomes the whole clip, replacing whatever frames the binding held before.
    clipBinding->startFrame = 0;
    clipBinding->endFrame = clip->MsToFrame(clip->durationMs);
    clipBinding->startMs = 0;
    clipBinding->endMs = clip->durationMs;
    ObjectPath path;
    BuildClipBindings(path, clip);
}

// Walks the properties with a path of names and looks up a track for each full path. The path is
// shared through the recursion, so each level cuts it back to the length it found. A property
// "Color" in an object labelled "Lamp" under "Lights" is looked up as Lights, Lamp, Color.
void Entity::BuildClipBindings(ObjectPath& path, LevelClip* clip) {
    if (clip == nullptr || clip->propertyTracks.empty()) {
        if (clipBinding) clipBinding->propertyBindings.clear();
        return;
    }
    // An embedded object gets a binding without a clip: its pairs are played only through a
    // clip of its own.
    if (!clipBinding) clipBinding = std::make_unique<EntityClipBinding>();
    std::vector<EntityClipBinding::PropertyBinding>& bindings = clipBinding->propertyBindings;
    bindings.clear();
    if (!properties) return;
    bindings.reserve(properties->size());
    for (EntityProperty& property : *properties) {
        // The length is remembered because a property without a name adds nothing, and removing
        // one part blindly would then take away a part of the parent's path.
        const size_t length = path.GetCount();
        if (property.GetName() && !property.GetName()->IsEmpty()) path.Push(*property.GetName());
        if (property.GetType() == EntityPropertyType::Object) {
            for (uint32_t j = 0; j < property.GetCount(); ++j) {
                // Objects without a label are told apart by their index from 0, so the second one
                // is "[1]".
                const size_t valueLength = path.GetCount();
                const PooledString* label = property.GetLabel(j);
                if (label && !label->IsEmpty())
                    path.Push(*label);
                else
                    path.Push(PooledString(FormatString("[%d]", int(j))));
                if (Entity* object = property.GetObject(j)) object->BuildClipBindings(path, clip);
                path.Truncate(valueLength);
            }
        } else if (!path.IsEmpty()) {
            if (PropertyTrack* track = clip->FindPropertyTrack(path))
                bindings.push_back({&property, track});
        }
        path.Truncate(length);
    }
}

// An id of 0, an unknown id or a missing scene removes the binding.
void Entity::BindClipById(int32_t clipId) {
    LevelScene* scene = LevelScene::GetCurrent();
    BindClip(clipId != 0 && scene ? scene->clips.FindById(uint32_t(clipId)) : nullptr);
}

// Playing needs a binding, so the clip has to be bound before this is called; otherwise the flag
// is cleared.
void Entity::SetClipPlaying(bool on) {
    if (on && clipBinding)
        flags |= FlagClipPlaying;
    else
        flags &= ~FlagClipPlaying;
}

void Entity::SetClipLooping(bool on) {
    if (on && clipBinding)
        flags |= FlagClipLooping;
    else
        flags &= ~FlagClipLooping;
}

// Moves to a time and shows it at once. In a range of 1000 to 3000, a time of 500 becomes 1000 and
// 5000 becomes 3000. A time equal to the current one does nothing, so it cannot be used to apply
// the clip again.
void Entity::SetClipTime(uint32_t ms) {
    if (!clipBinding) return;
    EntityClipBinding& binding = *clipBinding;
    if (binding.clip) {
        if (ms < binding.startMs) ms = binding.startMs;
        if (ms >= binding.endMs) ms = binding.endMs;
    } else {
        ms = 0;
    }
    if (ms == binding.timeMs) return;
    binding.timeMs = ms;
    // The remembered key positions belong to the old time, so they are reset to "none" after a
    // jump.
    binding.positionKeyHint = -1;
    binding.rotationKeyHint = -1;
    // A step of 0 applies the clip at the new time without advancing it.
    if (binding.clip) ApplyClip(0);
}

// An end before the start is moved just behind it: 500 to 200 becomes 500 to 501. Equal values are
// accepted as they are.
void Entity::SetClipRangeMs(uint32_t startMs, uint32_t endMs) {
    if (!clipBinding || !clipBinding->clip) return;
    EntityClipBinding& binding = *clipBinding;
    // The range is never empty, nor, at the largest time, turned round.
    if (endMs < startMs) endMs = startMs == UINT32_MAX ? startMs : startMs + 1;
    binding.startMs = startMs;
    binding.endMs = endMs;
    // The time is only brought into the range; the clip is not applied, so the entity moves at the
    // next step.
    binding.timeMs = std::clamp(binding.timeMs, startMs, endMs);
    binding.startFrame = binding.clip->MsToFrame(startMs);
    binding.endFrame = binding.clip->MsToFrame(endMs);
}

void Entity::SetClipFrame(uint32_t frame) {
    if (!clipBinding) return;
    SetClipTime(clipBinding->clip ? clipBinding->clip->FrameToMs(frame) : 0);
}

// The frames are kept as given and the milliseconds derived from them, the reverse of
// SetClipRangeMs. A start of 10 with an end of 5 becomes 10 to 11.
void Entity::SetClipRangeFrames(uint32_t startFrame, uint32_t endFrame) {
    if (!clipBinding || !clipBinding->clip) return;
    EntityClipBinding& binding = *clipBinding;
    if (endFrame < startFrame) endFrame = startFrame == UINT32_MAX ? startFrame : startFrame + 1;
    binding.startFrame = startFrame;
    binding.endFrame = endFrame;
    binding.startMs = binding.clip->FrameToMs(startFrame);
    binding.endMs = binding.clip->FrameToMs(endFrame);
    binding.timeMs = std::clamp(binding.timeMs, binding.startMs, binding.endMs);
}

// Advances the time, then evaluates the placement tracks and last the property tracks. The current
// local values go in as well, because a "no change" key keeps them.
void Entity::ApplyClip(uint32_t elapsedMs) {
    if (!clipBinding || !clipBinding->clip) return;
    EntityClipBinding& binding = *clipBinding;
    const LevelClip& clip = *binding.clip;
    // The sum is taken in 64 bits, so a time near the 32-bit limit cannot wrap round to a small
    // one.
    const uint64_t later = uint64_t(binding.timeMs) + elapsedMs;
    // The end itself still belongs to the range. With a range of 0 to 1000, 990 plus 10 stays at
    // 1000, while 990 plus 20 goes back to 0 when looping, and the 10 left over are dropped.
    if (later > binding.endMs)
        binding.timeMs = (flags & FlagClipLooping) ? binding.startMs : binding.endMs;
    else
        binding.timeMs = uint32_t(later);
    // The clip drives the local placement: the offset from the parent while attached.
    const Vec3 position = parentLink ? parentLink->localOffset : *GetPosition();
    const Quat rotation = parentLink ? parentLink->localRotation : *GetRotation();
    // A clip has no scale track, so the entity's own scale is passed through.
    const Vec3 scale = GetScale();
    SetTransform(EvaluateVectorTrack(clip.positionTrack, binding.timeMs, position),
                 EvaluateRotationTrack(clip.rotationTrack, binding.timeMs, rotation), scale);
    // The time is passed by value and the binding is not used afterwards, because a hook may
    // replace or free it.
    ApplyPropertyTracks(binding.timeMs);
}

// Like ApplyClip, but without blending and without looping. With keys at 0, 100 and 200, a time of
// 150 takes the value of the key at 100 whatever its mode, and past the end the time stays there.
void Entity::StepClip(uint32_t elapsedMs) {
    if (!clipBinding || !clipBinding->clip) return;
    EntityClipBinding& binding = *clipBinding;
    const LevelClip& clip = *binding.clip;
    const uint64_t later = uint64_t(binding.timeMs) + elapsedMs;
    binding.timeMs = later > binding.endMs ? binding.endMs : uint32_t(later);
    Vec3 position = parentLink ? parentLink->localOffset : *GetPosition();
    Quat rotation = parentLink ? parentLink->localRotation : *GetRotation();
    const std::vector<VectorKey>& positions = clip.positionTrack.keys;
    if (!positions.empty()) {
        const int32_t i = ClipTrack::FindKey(positions, binding.timeMs);
        // FindKey gives -1 before the first key, and the first key's value is used then.
        position = positions[i < 0 ? 0 : size_t(i)].value;
    }
    const std::vector<RotationKey>& rotations = clip.rotationTrack.keys;
    if (!rotations.empty()) {
        const int32_t i = ClipTrack::FindKey(rotations, binding.timeMs);
        rotation = rotations[i < 0 ? 0 : size_t(i)].value;
    }
    SetTransform(position, rotation, GetScale());
    ApplyPropertyTracks(binding.timeMs);
}

// Writes the values of the current key, or a blend with the next, into each bound property and
// calls the hook for those that changed.
void Entity::ApplyPropertyTracks(uint32_t t) {
    if (!clipBinding) return;
    // A changed-property hook may rebind the clip, so the list is walked by index.
    for (size_t b = 0; clipBinding && b < clipBinding->propertyBindings.size(); ++b) {
        EntityProperty& property = *clipBinding->propertyBindings[b].property;
        const std::vector<PropertyKey>& keys = clipBinding->propertyBindings[b].track->keys;
        const int32_t found = ClipTrack::FindKey(keys, t);
        // Before its first key a track leaves the property alone.
        if (found < 0) continue;
        const size_t i = size_t(found);
        const PropertyKey& key = keys[i];
        if (!key.value) continue;
        // Key and property may hold different numbers of values; only those that both have are
        // touched.
        const uint32_t shared = std::min(property.GetCount(), key.value->GetCount());
        bool changed = false;
        // The last key counts as reached for all later times. This also protects the code below,
        // which reads keys[i + 1] only when atKey is false.
        const bool atKey = t == key.timeMs || i + 1 == keys.size();
        const uint32_t mode = key.mode;
        if (atKey || mode == ClipNoChange || mode == ClipStep || mode == ClipCurve) {
            for (uint32_t v = 0; v < shared; ++v) changed |= property.CopyValueFrom(v, *key.value);
        } else if (mode == ClipLinear && keys[i + 1].value &&
                   keys[i + 1].value->GetTypeIndex() == property.GetTypeIndex()) {
            const EntityProperty& next = *keys[i + 1].value;
            const uint32_t count = std::min(shared, next.GetCount());
            // FindKey guarantees that t lies before the next key, so the divisor is above zero.
            // With keys of 2 at 1000 ms and 4 at 2000 ms, t = 1250 gives f = 0.25 and a value of
            // 2.5.
            const float f = float(t - key.timeMs) / float(keys[i + 1].timeMs - key.timeMs);
            if (property.GetType() == EntityPropertyType::Float &&
                key.value->GetType() == EntityPropertyType::Float) {
                for (uint32_t v = 0; v < count; ++v) {
                    const float a = key.value->GetScalar(v)->f, z = next.GetScalar(v)->f;
                    const float value = a + f * (z - a);
                    PropertyScalar* target = property.GetScalar(v);
                    // Floats count as changed on any difference, unlike the vectors below.
                    if (target->f != value) changed = true;
                    target->f = value;
                }
            } else if (property.GetType() == EntityPropertyType::Vector &&
                       key.value->GetType() == EntityPropertyType::Vector) {
                for (uint32_t v = 0; v < count; ++v) {
                    const float* a = key.value->GetVector(v)->v;
                    const float* z = next.GetVector(v)->v;
                    float* target = property.GetVector(v)->v;
                    for (int c = 0; c < 4; ++c) {
                        const float value = a[c] + f * (z[c] - a[c]);
                        // The new component is stored either way; the tolerance only decides
                        // whether the hook is called.
                        if (std::fabs(value - target[c]) > PositionTolerance) changed = true;
                        target[c] = value;
                    }
                }
            }
        }
        // Called once for a property, however many of its values changed, and with the time of the
        // key instead of t. It stands last because it may rebind the clip and leave the references
        // above invalid.
        if (changed) OnClipPropertyChanged(property, key.timeMs);
    }
}

void Entity::PreloadClipAnimations() {
    if (!clipBinding) return;
    static const PooledString kAnimation("Animation");
    for (const EntityClipBinding::PropertyBinding& binding : clipBinding->propertyBindings) {
        // The values of each bound property are cleared, whatever its name; only then does the
        // name test pick out the animation tracks.
        for (uint32_t v = 0; v < binding.property->GetCount(); ++v) binding.property->ClearValue(v);
        const PooledString* name = binding.property->GetName();
        if (!name || *name != kAnimation || !binding.track) continue;
        // Load the animations the keys name now, so that playing the clip does not.
        for (const PropertyKey& key : binding.track->keys) {
            const EntityProperty* value = key.value.get();
            if (!value || value->GetType() != EntityPropertyType::IntLabel ||
                value->GetCount() == 0)
                continue;
            const PropertyPair* pair = value->GetPair(0);
            // The animation name is the second label of the pair, the same one that
            // GetStringProperty returns.
            const PooledString* label = pair ? pair->label[1] : nullptr;
            if (label && label->Length() > 0) AnimationCache::GetInstance()->GetAnimation(*label);
        }
    }
}

// Follows the parent links up from parent, counting parent itself. The walk ends because SetParent
// refuses links that would close a loop.
bool Entity::ClosesCycle(const Entity* parent) const {
    for (const Entity* p = parent; p != nullptr;
         p = p->parentLink ? p->parentLink->parent : nullptr) {
        if (p == this) return true;
    }
    return false;
}

bool Entity::ListsBelow(const Entity* target) const {
    // Two walks in lockstep, without recursion (the lists may run deep): down the child lists
    // from here and up the listers from target. Either one ending without meeting the other end
    // settles it, so the cost is that of the shorter one; a chain listed leaf first or root
    // first costs a step or two for each new link.
    std::vector<const Entity*> down{this};
    std::vector<const Entity*> up{target};
    while (!down.empty() && !up.empty()) {
        const Entity* below = down.back();
        down.pop_back();
        // The start itself counts as found, so AddChild also refuses to list an entity below
        // itself.
        if (below == target) return true;
        if (below->children)
            down.insert(down.end(), below->children->begin(), below->children->end());
        const Entity* above = up.back();
        up.pop_back();
        if (above == this) return true;
        if (above->listedBy) up.insert(up.end(), above->listedBy->begin(), above->listedBy->end());
    }
    return false;
}

// Changes the parent without moving the entity; its placement follows at the next transform
// update. If B is linked below A, A cannot take B as parent, and a refusal leaves the old link in
// place. Both links and lists are checked because an entity may be listed without a link.
void Entity::SetParent(Entity* parent) {
    if (parent != nullptr &&
        (parent == this || (MayHaveDescendants() && (ClosesCycle(parent) || ListsBelow(parent))))) {
        LogErrorPrintf(
            "Entity::SetParent: refused, the link would make entity %d \"%s\" its own ancestor", id,
            name ? name->c_str() : "");
        return;
    }
    // The link lets go first, so the old parent does not count this as a linked child it lost.
    if (parentLink && parentLink->parent)
        std::exchange(parentLink->parent, nullptr)->RemoveChild(this);
    if (parent == nullptr) {
        parentLink.reset();
        return;
    }
    if (!parentLink) parentLink = std::make_unique<EntityParentLink>();
    EnsureTransform();
    EntityParentLink& link = *parentLink;
    link.parent = parent;
    // Each follow flag becomes a factor of 1 or 0, so that FollowParentMotion can mask an axis by
    // multiplying. The flags have to be set before this call.
    link.axisFactor[0] = (link.linkFlags & EntityParentLink::FollowX) ? 1.0f : 0.0f;
    link.axisFactor[1] = (link.linkFlags & EntityParentLink::FollowY) ? 1.0f : 0.0f;
    link.axisFactor[2] = (link.linkFlags & EntityParentLink::FollowZ) ? 1.0f : 0.0f;
    // Following starts from where the parent is now, so only its later movement counts.
    link.lastParentPosition = *parent->GetPosition();
    link.followPosition = link.lastParentPosition;
    parent->AddChild(this);
}

int Entity::GetTypeIndex() const {
    return 0;
}

void Entity::SyncSceneNode(int) {}

void Entity::AddChild(Entity* child) {
    if (child == nullptr) return;
    // Transform updates descend the lists, so they must not lead back here.
    if (child->ListsBelow(this)) {
        const PooledString* childName = child->name;
        LogErrorPrintf("Entity::AddChild: refused, entity %d \"%s\" would be listed below itself",
                       child->id, childName ? childName->c_str() : "");
        return;
    }
    // Removing the child first keeps it from being listed twice; one already listed moves to the
    // end.
    RemoveChild(child);
    if (!children) children = std::make_unique<std::vector<Entity*>>();
    children->push_back(child);
    // The child notes who lists it, which lets its destructor clear the entry even when there is
    // no parent link.
    if (!child->listedBy) child->listedBy = std::make_unique<std::vector<Entity*>>();
    child->listedBy->push_back(this);
}

// Takes the child off both lists but leaves its parent link alone; a caller that ends the link
// clears it first.
void Entity::RemoveChild(Entity* child) {
    if (child == nullptr || !children) return;
    auto found = std::find(children->begin(), children->end(), child);
    if (found == children->end()) return;
    children->erase(found);
    child->DropLister(this);
    // The child's link still names this entity although the list no longer shows it. The flag
    // records that such children may exist.
    if (child->parentLink && child->parentLink->parent == this) unlistedLinks = true;
}

void Entity::DropLister(const Entity* lister) {
    if (!listedBy) return;
    auto found = std::find(listedBy->begin(), listedBy->end(), lister);
    if (found != listedBy->end()) listedBy->erase(found);
}

// Changes only this side. The dying child is walking its own list of listers and must not see it
// change.
void Entity::EraseChildEntry(Entity* child) {
    if (!children) return;
    auto found = std::find(children->begin(), children->end(), child);
    if (found != children->end()) children->erase(found);
}

void Entity::OnClipPropertyChanged(EntityProperty&, uint32_t) {}

// The offset is turned by the parent and added to its position; the parent's scale plays no part.
// With the parent at (10, 0, 0) and turned 180 degrees about z, an offset of (1, 0, 0) puts the
// entity at (9, 0, 0).
void Entity::UpdateTransformFromParent() {
    if (!parentLink || !parentLink->parent) return;
    Vec3 parentPosition;
    Quat parentRotation;
    if (!parentLink->parent->GetPositionRotation(parentPosition, parentRotation)) return;
    Transform& t = EnsureTransform();
    Vec3 offset;
    QuaternionRotateVector(offset, parentRotation, parentLink->localOffset);
    t.position =
        Vec3{parentPosition.x + offset.x, parentPosition.y + offset.y, parentPosition.z + offset.z};
    QuaternionMultiply(t.rotation, parentRotation, parentLink->localRotation);
}

// Adds up the parent's movement since the last call, keeping only the axes that are followed. With
// world axes and only x followed, a move of (2, 3, 0) adds (2, 0, 0).
void Entity::FollowParentMotion() {
    if (!parentLink || !parentLink->parent) return;
    EntityParentLink& link = *parentLink;
    Vec3 pp;
    Quat pr;
    if (!link.parent->GetPositionRotation(pp, pr)) return;
    Vec3 delta{pp.x - link.lastParentPosition.x, pp.y - link.lastParentPosition.y,
               pp.z - link.lastParentPosition.z};
    // Stored at once, so that each movement is counted a single time.
    link.lastParentPosition = pp;
    const float* f = link.axisFactor;
    Vec3 d;
    if (link.linkFlags & EntityParentLink::WorldAxes) {
        d = Vec3{delta.x * f[0], delta.y * f[1], delta.z * f[2]};
    } else {
        Vec3 inParent;
        // The conjugate turns the world movement into the parent's axes, where the factors are
        // then applied.
        QuaternionRotateVector(inParent, Quat{-pr.x, -pr.y, -pr.z, pr.w}, delta);
        Vec3 masked{inParent.x * f[0], inParent.y * f[1], inParent.z * f[2]};
        QuaternionRotateVector(d, link.localRotation, masked);
    }
    link.followPosition =
        Vec3{link.followPosition.x + d.x, link.followPosition.y + d.y, link.followPosition.z + d.z};
    Transform& t = EnsureTransform();
    // The offset is added as it is, so a turning parent does not swing the entity round as it does
    // in UpdateTransformFromParent.
    t.position =
        Vec3{link.localOffset.x + link.followPosition.x, link.localOffset.y + link.followPosition.y,
             link.localOffset.z + link.followPosition.z};
    // Without this flag the parent's turning leaves the entity's rotation alone.
    if (link.linkFlags & EntityParentLink::FollowRotation)
        QuaternionMultiply(t.rotation, pr, link.localRotation);
}

// The scene node is synchronised even without a parent, since an entity moved on its own needs it
// too.
void Entity::RefreshFromParent() {
    if (parentLink && parentLink->parent) {
        if (parentLink->linkFlags & EntityParentLink::Follow)
            FollowParentMotion();
        else
            UpdateTransformFromParent();
    }
    SyncSceneNode(0);
}

void Entity::OnTransformChanged(bool noChildren) {
    // While updates are deferred nothing happens here, not even for this entity.
    if (transformsDeferred) return;
    RefreshFromParent();
    if (noChildren || !children) return;
    // Depth first, each child's descendants before its next sibling, on a stack of its own: a
    // level may chain its objects deeper than the call stack goes. A child may detach itself
    // while it updates, so every list is walked by index with its length read at each step.
    std::vector<std::pair<Entity*, size_t>> pending{{this, 0}};
    while (!pending.empty()) {
        Entity* at = pending.back().first;
        const size_t next = pending.back().second;
        if (!at->children || next >= at->children->size()) {
            pending.pop_back();
            continue;
        }
        // The position is stored before the child is refreshed and pushed, because pushing may
        // move the stack's contents. The refresh also comes before the push, as the descendants
        // read the placement it has just worked out.
        pending.back().second = next + 1;
        Entity* child = (*at->children)[next];
        child->RefreshFromParent();
        pending.emplace_back(child, 0);
    }
}

// While a parent link exists, position and rotation are local values and go into the link;
// otherwise they are the entity's own placement. The scale is the entity's own in both cases. If
// nothing differs, no transform is made and nothing is passed on.
void Entity::SetTransform(const Vec3& position, const Quat& rotation, const Vec3& scale) {
    bool changed = false;
    if (parentLink) {
        if (!NearPosition(position, parentLink->localOffset)) {
            parentLink->localOffset = position;
            changed = true;
        }
        if (!SameRotation(rotation, parentLink->localRotation)) {
            parentLink->localRotation = rotation;
            changed = true;
        }
    } else {
        if (!NearPosition(position, *GetPosition())) {
            EnsureTransform().position = position;
            changed = true;
        }
        if (!SameRotation(rotation, *GetRotation())) {
            EnsureTransform().rotation = rotation;
            changed = true;
        }
    }
    // Scales are compared with the position tolerance, so 1.00004 against 1 counts as unchanged.
    if (!NearPosition(scale, GetScale())) {
        EnsureTransform().scale = scale;
        changed = true;
    }
    if (changed) PropagateTransform();
}

// The entity keeps a pointer to storage, so storage must live as long as the name is used. The
// base name "Crate" and a fresh id of 42 give "Crate_42".
void Entity::SetUniqueName(PooledString& storage, const PooledString& baseName) {
    // The fresh id becomes the entity's own, so the name and the id lookups agree.
    const uint32_t fresh = NextUniqueObjectId();
    id = int32_t(fresh);
    storage.Assign(FormatString("%s_%d", baseName.c_str(), int(fresh)));
    name = &storage;
}

// Embedded objects get the same setting, so a definition that keeps its properties also keeps
// those nested inside.
void Entity::SetPruneProperties(bool on) {
    pruneProperties = on;
    if (!properties) return;
    for (const EntityProperty& property : *properties) {
        if (property.GetType() != EntityPropertyType::Object) continue;
        for (uint32_t i = 0; i < property.GetCount(); ++i) {
            if (Entity* object = property.GetObject(i)) object->SetPruneProperties(on);
        }
    }
}

// The path is made of pairs, a property name and the label of one of its values. For Weapons,
// Sword, Effects, Glow the first pair finds the object "Sword" and the rest is searched inside it.
// A path of odd length finds nothing.
Entity* Entity::FindEmbeddedObject(std::span<const PooledString> path) const {
    if (path.size() < 2 || !properties) return nullptr;
    const EntityProperty* property = FindProperty(path[0]);
    if (property == nullptr) return nullptr;
    for (uint32_t i = 0; i < property->GetCount(); ++i) {
        const PooledString* label = property->GetLabel(i);
        if (label == nullptr || *label != path[1]) continue;
        Entity* object = property->GetObject(i);
        // The first matching label decides, even when it holds no object.
        if (object == nullptr || path.size() == 2) return object;
        return object->FindEmbeddedObject(path.subspan(2));
    }
    return nullptr;
}

// The list is searched from the front, so the first of several properties with the same name wins.
EntityProperty* Entity::FindProperty(const char* wanted) const {
    if (!properties || properties->empty() || wanted == nullptr) return nullptr;
    for (EntityProperty& property : *properties) {
        if (NameEquals(property.GetName(), wanted)) return &property;
    }
    return nullptr;
}

EntityProperty* Entity::FindProperty(const PooledString& wanted) const {
    return FindProperty(wanted.c_str());
}

// A property without a value at the index counts as missing, even if its name is there.
bool Entity::HasProperty(const PooledString& wanted, uint32_t index) const {
    const EntityProperty* property = FindProperty(wanted);
    return property != nullptr && index < property->GetCount();
}

// Reads Float, Int and IntLabel values; other types, and an index past the end, return false and
// leave out untouched. A Float of 2.9 gives 2 and one of -2.9 gives -2.
bool Entity::GetIntProperty(const PooledString& wanted, int32_t& out, uint32_t index) const {
    const EntityProperty* property = FindProperty(wanted);
    if (property == nullptr) return false;
    switch (property->GetType()) {
    case EntityPropertyType::Float:
        if (const PropertyScalar* v = property->GetScalar(index)) {
            // Truncation toward zero; values outside the int range saturate instead of being
            // undefined.
            float f = v->f;
            // NaN has to be tested first, since it fails both comparisons and would reach the
            // cast. As a float the upper limit is 2147483648, so whatever passes the test fits
            // into the integer.
            out = std::isnan(f)         ? 0
                  : f >= 2147483647.0f  ? INT32_MAX
                  : f <= -2147483648.0f ? INT32_MIN
                                        : int32_t(f);
            return true;
        }
        return false;
    case EntityPropertyType::Int:
        if (const PropertyScalar* v = property->GetScalar(index)) {
            out = v->i;
            return true;
        }
        return false;
    case EntityPropertyType::IntLabel:
        if (const PropertyPair* v = property->GetPair(index)) {
            out = v->number[0];
            return true;
        }
        return false;
    default:
        return false;
    }
}

bool Entity::GetIntPropertyInto(const PooledString& wanted, int32_t& value, uint32_t index) const {
    int32_t copy = value;
    bool found = GetIntProperty(wanted, copy, index);
    value = copy;
    return found;
}

// A Float is cut to an integer first, so 0.5 reads as false and 1.5 as true.
bool Entity::GetBoolProperty(const PooledString& wanted, bool& out, uint32_t index) const {
    int32_t value = 0;
    if (!GetIntProperty(wanted, value, index)) return false;
    out = value != 0;
    return true;
}

bool Entity::GetFloatProperty(const PooledString& wanted, float& out, uint32_t index) const {
    // The first four bytes of the value taken as a float, whatever the type.
    const EntityProperty* property = FindProperty(wanted);
    uint32_t word = 0;
    if (property == nullptr || !property->GetFirstWord(index, word)) return false;
    // The bits are copied, not converted: an Int of 1 comes out as a tiny fraction, not as 1.0.
    std::memcpy(&out, &word, sizeof out);
    return true;
}

bool Entity::GetLinkProperty(const PooledString& wanted, uint32_t& out, uint32_t index) const {
    const EntityProperty* property = FindProperty(wanted);
    return property != nullptr && property->GetFirstWord(index, out);
}

// False means no such property, another type or no value at the index, and out is left alone. A
// pair without a second label still succeeds, with the empty string.
bool Entity::GetStringProperty(const PooledString& wanted, PooledString& out,
                               uint32_t index) const {
    const EntityProperty* property = FindProperty(wanted);
    if (property == nullptr) return false;
    EntityPropertyType type = property->GetType();
    if (type != EntityPropertyType::IntLabel && type != EntityPropertyType::LabelPair) return false;
    const PropertyPair* v = property->GetPair(index);
    if (v == nullptr) return false;
    if (v->label[1])
        out = *v->label[1];
    else
        out = PooledString::Empty;
    return true;
}

// A vector value holds four floats, and this takes the first two.
bool Entity::GetVec2Property(const PooledString& wanted, float out[2], uint32_t index) const {
    const EntityProperty* property = FindProperty(wanted);
    const PropertyVector* v = property ? property->GetVector(index) : nullptr;
    if (v == nullptr) return false;
    out[0] = v->v[0];
    out[1] = v->v[1];
    return true;
}

bool Entity::GetVec3Property(const PooledString& wanted, Vec3& out, uint32_t index) const {
    const EntityProperty* property = FindProperty(wanted);
    const PropertyVector* v = property ? property->GetVector(index) : nullptr;
    if (v == nullptr) return false;
    out = Vec3{v->v[0], v->v[1], v->v[2]};
    return true;
}

bool Entity::GetColorProperty(const PooledString& wanted, float out[4], uint32_t index) const {
    return GetVec4Property(wanted, out, index);
}

bool Entity::GetVec4Property(const PooledString& wanted, float out[4], uint32_t index) const {
    const EntityProperty* property = FindProperty(wanted);
    const PropertyVector* v = property ? property->GetVector(index) : nullptr;
    if (v == nullptr) return false;
    for (int i = 0; i < 4; ++i) out[i] = v->v[i];
    return true;
}

// Three properties, one of them holding an object with two of its own, count as 5.
uint32_t Entity::CountPropertiesDeep() const {
    if (!properties) return 0;
    uint32_t count = GetPropertyCount();
    for (const EntityProperty& property : *properties) {
        if (property.GetType() != EntityPropertyType::Object) continue;
        for (uint32_t i = 0; i < property.GetCount(); ++i) {
            if (const Entity* object = property.GetObject(i))
                count += object->CountPropertiesDeep();
        }
    }
    return count;
}

// Counts properties that hold objects, not the objects: one property with two plain objects counts
// as 1.
uint32_t Entity::CountObjectPropertiesDeep() const {
    if (!properties) return 0;
    uint32_t count = 0;
    for (const EntityProperty& property : *properties) {
        if (property.GetType() != EntityPropertyType::Object) continue;
        ++count;
        for (uint32_t i = 0; i < property.GetCount(); ++i) {
            if (const Entity* object = property.GetObject(i))
                count += object->CountObjectPropertiesDeep();
        }
    }
    return count;
}

// Reads the fields in file order; embedded objects bring the reader back here, which the depth
// guard limits. Fields are set as they arrive, so a false return can leave the entity partly
// filled, unlike in Load.
bool Entity::ReadRecord(DataReader& in) {
    DataReaderDepth depth(in, MaxRecordDepth, "entity records");
    if (!depth.ok()) return false;

    int32_t recordId = 0;
    const PooledString* recordName = nullptr;
    Vec3 position;
    Quat rotation;
    Vec3 scale;
    if (!in.I32(recordId) || !in.String(recordName) || !in.ReadVec3(position) ||
        !in.ReadVec4(rotation) || !in.ReadVec3(scale))
        return false;
    id = recordId;
    name = recordName;
    // A default placement is not stored at all; the getters answer with the shared constants.
    // Values within the tolerance are thereby rounded to the default.
    if (NearPosition(position, ZeroVector) && IsIdentityRotation(rotation) && IsUnitScale(scale))
        transform.reset();
    else
        transform = std::make_unique<Transform>(Transform{position, rotation, scale});

    int32_t clipId = 0;
    if (!in.I32(clipId)) return false;
    if (clipId != 0) {
        uint32_t startFrame = 0;
        uint32_t endFrame = 0;
        if (!in.U32(startFrame) || !in.U32(endFrame)) return false;
        clipBinding = std::make_unique<EntityClipBinding>();
        // Only the id is kept, since the clip may not be readable yet; LoadProperties looks it up.
        clipBinding->pendingClipId = clipId;
        clipBinding->startFrame = startFrame;
        clipBinding->endFrame = endFrame;
    }

    int32_t parentId = 0;
    if (!in.I32(parentId)) return false;
    if (parentId != 0) {
        uint32_t linkFlags = 0;
        if (!in.U32(linkFlags)) return false;
        parentLink = std::make_unique<EntityParentLink>();
        parentLink->parentId = parentId;
        // For an entity with a parent, the placement in the record is relative to it, so it also
        // becomes the local offset and rotation.
        parentLink->localOffset = *GetPosition();
        parentLink->localRotation = *GetRotation();
        parentLink->linkFlags = linkFlags;
    }

    uint16_t count = 0;
    // The count is checked against the data before it decides the size of the array, so a damaged
    // count does not lead to a large allocation.
    if (!in.U16(count) || !in.CanHold(count, 1, "property entries")) return false;
    properties = std::make_shared<EntityPropertyArray>(count);
    for (EntityProperty& property : *properties) {
        uint8_t tag = 0;
        if (!in.U8(tag)) return false;
        // An entry with another tag keeps its place in the array as an empty property.
        if (tag == PropertyTag && !property.Read(in)) return false;
    }
    return true;
}

// Writes the flags, a presence byte and then only what differs from the default. An entity with a
// parent that is moved but not turned or scaled gives 0x04 + 0x20 = 0x24. The order has to match
// Load.
int Entity::Save(WritableStream& stream) {
    stream.Write(&flags, sizeof flags);
    uint8_t presence = 0;
    if (!IsUnitScale(GetScale())) presence |= SaveScale;
    // With a link the local placement is written here; the entity's own placement follows in the
    // parent part.
    const Vec3& position = parentLink ? parentLink->localOffset : *GetPosition();
    const Quat& rotation = parentLink ? parentLink->localRotation : *GetRotation();
    if (!NearPosition(position, ZeroVector)) presence |= SavePosition;
    if (!IsIdentityRotation(rotation)) presence |= SaveRotation;
    if (parentLink) presence |= SaveParent;
    stream.Write(&presence, 1);
    if (presence & SavePosition) stream.WriteVec3(position);
    if (presence & SaveRotation) stream.WriteVec4(rotation);
    if (presence & SaveScale) stream.WriteVec3(GetScale());
    if (presence & SaveParent) {
        const EntityParentLink& link = *parentLink;
        const PooledString* parentName = link.parent ? link.parent->GetName() : nullptr;
        // The parent is stored by name, which is how Load finds it again; without a parent the
        // name is empty.
        WritePooledString(stream, parentName ? *parentName : PooledString::Empty);
        stream.Write(&link.linkFlags, sizeof link.linkFlags);
        stream.WriteVec3(link.lastParentPosition);
        stream.WriteVec3(link.followPosition);
        stream.WriteVec3(*GetPosition());
        stream.WriteVec4(*GetRotation());
    }
    return 1;
}

bool Entity::Load(Stream& stream) {
    // Everything is read before anything is applied, so a record cut short changes nothing.
    DataReader in(stream, "entity save record");
    uint32_t saved = 0;
    uint8_t presence = 0;
    Vec3 position;
    Quat rotation;
    // The scale is missing from a record when it was 1, so that is the value it starts with.
    Vec3 scale = UnitScale;
    if (!in.U32(saved) || !in.U8(presence)) return false;
    if ((presence & SavePosition) && !in.ReadVec3(position)) return false;
    if ((presence & SaveRotation) && !in.ReadVec4(rotation)) return false;
    if ((presence & SaveScale) && !in.ReadVec3(scale)) return false;
    PooledString parentName;
    uint32_t linkFlags = 0;
    Vec3 lastParentPosition, followPosition, ownPosition;
    Quat ownRotation;
    if (presence & SaveParent) {
        if (!in.Text(parentName) || !in.U32(linkFlags) || !in.ReadVec3(lastParentPosition) ||
            !in.ReadVec3(followPosition) || !in.ReadVec3(ownPosition) || !in.ReadVec4(ownRotation))
            return false;
    }

    // The saved flags are not copied over as a whole: these two are set outright and the four
    // below go through their setters. That way the rules on clip bindings and device availability
    // apply again, and derived classes can react.
    flags |= FlagPropertiesLoaded | FlagInitialised;
    SetClipPlaying((saved & FlagClipPlaying) != 0);
    SetClipLooping((saved & FlagClipLooping) != 0);
    SetEnabled((saved & FlagEnabled) != 0);
    SetHidden((saved & FlagHidden) != 0);
    if (presence & SaveParent) {
        if (!parentLink) parentLink = std::make_unique<EntityParentLink>();
        // The flags have to be in place before SetParent, which works out the axis factors from
        // them.
        parentLink->linkFlags = linkFlags;
        LevelScene* scene = LevelScene::GetCurrent();
        SetParent(scene ? scene->entities.FindByName(parentName) : nullptr);
        // If the name finds no entity, SetParent has freed the link, so it must be tested again.
        if (parentLink) {
            // SetParent has just filled these from the parent's present position. The saved values
            // replace them, so following goes on from where it stood at the save.
            parentLink->lastParentPosition = lastParentPosition;
            parentLink->followPosition = followPosition;
            Transform& t = EnsureTransform();
            t.position = ownPosition;
            t.rotation = ownRotation;
        }
    }
    // Done last, when it is settled whether the link exists and the values are therefore local.
    SetTransform(position, rotation, scale);
    return true;
}
