/*
 * Keeps up to three sounds of one owner playing at its position and decides when they stop or
 * start again. SetLabel caches the label's distances and loop flag, Play copies them into a slot,
 * and Update works on those copies, so a later label change does not alter sounds already started.
 * In a slot, playId tells whether there is a sound to control, while played tells whether Update
 * must leave the label alone.
 */
#include "sound/SoundEventPlayer.h"

#include "audio/SonraEngine.h"
#include "scene/graph/CameraNode.h"
#include "scene/graph/RenderScene.h"
#include "scene/graph/SceneNode.h"
#include "scene/models/ModelInstance.h"
#include "sound/SoundManager.h"
#include "world/World.h"
#include "world/WorldObject.h"

namespace {

// Emitter parameter id of a position relative to the listener.
constexpr int32_t RelativeParameter = 0;

const PooledString& NoneLabel() {
    static const PooledString none("none");
    return none;
}

float SquaredDistance(const Vec3& a, const Vec3& b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}

float Squared(float value) {
    return value * value;
}

// Without a scene or camera the distance is measured from a default Vec3.
Vec3 CameraPosition() {
    const RenderScene* scene = RenderScene::GetCurrent();
    const CameraNode* camera = scene ? scene->GetCamera() : nullptr;
    return camera ? camera->GetWorldPosition() : Vec3{};
}

} // namespace

SoundEventPlayer::SoundEventPlayer() : label(NoneLabel()) {
    for (Slot& slot : slots) slot.label = NoneLabel();
}

SoundEventPlayer::~SoundEventPlayer() {
    if (!SoundManager::GetInstance()) return;
    for (int32_t i = 0; i < SlotCount; ++i)
        if (slots[size_t(i)].loop) StopSlot(i, defaultFadeMs);
}

void SoundEventPlayer::LoadProperties() {
    if (!owner) return;
    static const PooledString UseEventName("useSoundEvent");
    static const PooledString EventName("soundEvent");
    static const PooledString LabelName("soundLabel");
    bool useEvent = false;
    owner->GetBoolProperty(UseEventName, useEvent);
    PooledString configured = NoneLabel();
    owner->GetStringProperty(useEvent ? EventName : LabelName, configured);
    SetLabel(configured);
}

// Slots are not touched: a sound of the previous label plays on. With auto replay the new label
// then starts beside it, as no slot carries it yet.
void SoundEventPlayer::SetLabel(const PooledString& newLabel) {
    label = newLabel;
    SoundManager* sounds = SoundManager::GetInstance();
    if (!sounds) {
        refDistance = 1.0f;
        maxDistance = SoundParams{}.maxDistance;
        loop = false;
        return;
    }
    maxDistance = sounds->GetSoundMaxDistance(label);
    refDistance = sounds->GetSoundRefDistance(label);
    loop = sounds->IsSoundLooping(label);
}

int32_t SoundEventPlayer::Play(const Vec3& position, int32_t fadeMs) {
    const int32_t fade = FadeOf(fadeMs);
    int32_t index = 0;
    while (index < SlotCount && !IsSlotFree(index)) ++index;
    // All busy: slot 0 is taken over, its sound stopped first when it loops (it would play on
    // untracked for ever); a one-shot may finish.
    if (index == SlotCount) {
        index = 0;
        if (slots[0].loop) StopSlot(0, fade);
    }
    Slot& slot = slots[size_t(index)];
    slot.label = label;
    slot.refDistance = refDistance;
    slot.maxDistance = maxDistance;
    slot.loop = loop;
    SoundManager* sounds = SoundManager::GetInstance();
    slot.playId = sounds ? sounds->PlaySound(label, position, uint32_t(fade)) : -1;
    // Set even when PlaySound answered -1: a label that cannot play is then not tried again by
    // each Update.
    slot.played = true;
    return slot.playId;
}

// The slot is given up at once while the sound fades out in the engine, so Play can reuse it
// during the fade. Clearing played lets Update start the label again. A slot with no sound is left
// as it is, including its played flag.
void SoundEventPlayer::StopSlot(int32_t index, int32_t fadeMs) {
    if (index < 0 || index >= SlotCount) return;
    Slot& slot = slots[size_t(index)];
    if (slot.playId < 0 || !slot.played) return;
    if (SoundManager* sounds = SoundManager::GetInstance()) {
        const EmitterHandle& emitter = sounds->GetEmitter(slot.playId);
        if (!emitter.IsInvalid()) sounds->GetEngine().Stop(emitter, float(FadeOf(fadeMs)) * 0.001f);
    }
    slot.playId = -1;
    slot.played = false;
}

void SoundEventPlayer::StopAll(int32_t fadeMs) {
    for (int32_t i = 0; i < SlotCount; ++i) StopSlot(i, fadeMs);
}

// Compares the label each slot was started with, not the player's current one.
void SoundEventPlayer::StopLabel(const PooledString& slotLabel, int32_t fadeMs) {
    for (int32_t i = 0; i < SlotCount; ++i)
        if (slots[size_t(i)].label == slotLabel) StopSlot(i, fadeMs);
}

// The index must be from 0 to SlotCount - 1; unlike StopSlot, this does not check it.
bool SoundEventPlayer::IsSlotFree(int32_t index) const {
    const int32_t playId = slots[size_t(index)].playId;
    SoundManager* sounds = SoundManager::GetInstance();
    return playId < 0 || !sounds || !sounds->IsPlaying(playId);
}

bool SoundEventPlayer::AreAllSlotsFree() const {
    for (int32_t i = 0; i < SlotCount; ++i)
        if (!IsSlotFree(i)) return false;
    return true;
}

// StopSlot keeps the loop flag, so a slot whose loop has been stopped still counts.
bool SoundEventPlayer::HasLoopingSlot() const {
    for (const Slot& slot : slots)
        if (slot.loop) return true;
    return false;
}

// A character's sounds come from the root node of its model, whose world matrix is refreshed first
// so that the position is current. Other owners give their own position.
void SoundEventPlayer::UpdateFromOwner() {
    Vec3 position;
    if (IsCharacter(owner)) {
        const auto* object = dynamic_cast<const WorldObject*>(owner);
        const ModelInstance* model = object ? object->GetModelInstance() : nullptr;
        if (SceneNode* root = model ? model->GetNode(0) : nullptr) {
            root->RefreshWorldMatrix();
            position = {root->worldMatrix.m[12], root->worldMatrix.m[13], root->worldMatrix.m[14]};
        }
    } else if (const Vec3* at = owner ? owner->GetPosition() : nullptr) {
        position = *at;
    }
    Update(position);
}

void SoundEventPlayer::Update(const Vec3& position) {
    const float d2 = SquaredDistance(position, CameraPosition());
    SoundManager* sounds = SoundManager::GetInstance();
    int32_t matching = -1;
    for (int32_t i = 0; i < SlotCount; ++i) {
        Slot& slot = slots[size_t(i)];
        // The last slot carrying the label decides about the replay below.
        if (slot.label == label) matching = i;
        if (!slot.played || slot.playId < 0) continue;
        // Squares are compared to save the root. With distances 5 and 45 the limit is 50, so 2500:
        // a camera 60 away gives 3600 and stops the sound, while one exactly 50 away keeps it.
        if (d2 > Squared(slot.refDistance + slot.maxDistance) || IsSlotFree(i)) {
            StopSlot(i, defaultFadeMs);
            // A finished or out-of-range one-shot stays played; a loop becomes replayable.
            slot.played = !slot.loop;
        } else if (sounds) {
            const EmitterHandle& emitter = sounds->GetEmitter(slot.playId);
            SonraEngine& engine = sounds->GetEngine();
            engine.Set3DEmitterPosition(emitter, position.x, position.y, position.z);
            // PlayDataSource marks some sounds as relative to the listener; 0 makes the position
            // just set a world position.
            engine.Set3DEmitterParameteri(emitter, RelativeParameter, 0);
        }
    }
    // Uses the current label's distances, while the culling above uses the slot's. A loop that was
    // culled or has ended has played cleared, so it starts again here once in range; a finished
    // one-shot keeps played set and stays silent.
    if (autoReplay && d2 <= Squared(refDistance + maxDistance) &&
        (matching < 0 || !slots[size_t(matching)].played))
        Play(position, defaultFadeMs);
}
