// The items lying in the world: pooled models in a fixed table of slots, collected when the
// player walks over an autopick one.
#include "game/quests/Inventory.h"

#include "engine/core/Quat.h"
#include "engine/core/Random.h"
#include "fx/effects/ModelInstancePool.h"
#include "game/quests/ItemDef.h"
#include "game/quests/ItemLoot.h"
#include "scene/animation/AnimatedModelInstance.h"
#include "scene/animation/Animation.h"
#include "scene/animation/AnimationCache.h"
#include "scene/graph/SceneNode.h"
#include "scene/models/ModelMaterials.h"
#include "world/Entity.h"
#include "world/ModelLodSource.h"
#include "world/World.h"

#include <numbers>

namespace {

// Loot chances are percentages: an entry with chance 25 drops when the draw from 0 to 100 falls
// below 25.
constexpr float FullChance = 100.0f;
constexpr float DropRadius = 1.0f;
constexpr float FullTurn = 2.0f * std::numbers::pi_v<float>;

Quat TurnAboutZ(float angle) {
    Quat turn;
    QuaternionFromEuler(turn, 0.0f, 0.0f, angle);
    return turn;
}

// The world matrix is refreshed before it is read, so a root moved since the last refresh still
// gives its current place. The translation sits in elements 12 to 14; a model without a root node
// counts as lying at the origin.
Vec3 WorldPositionOf(ModelInstance& model) {
    SceneNode* root = model.GetNode(0);
    if (!root) return {};
    root->RefreshWorldMatrix();
    return {root->worldMatrix.m[12], root->worldMatrix.m[13], root->worldMatrix.m[14]};
}

Vec3 PlayerPosition() {
    const World* world = World::GetInstance();
    const Entity* player = world ? world->GetPlayer() : nullptr;
    const Vec3* position = player ? player->GetPosition() : nullptr;
    return position ? *position : Vec3{};
}

// An item with an empty list leaves the model's own materials alone.
void ApplyMaterials(ModelInstance* model, const ItemDef& item) {
    if (!item.materials.empty())
        ApplyMaterialArray(model, item.materials.data(), uint32_t(item.materials.size()));
}

} // namespace

// Each entry makes its own draw, so one call may drop several items or none. Without includeAll
// only autopick items take part; entries that are null or link to something other than an ItemDef
// are passed over.
void Inventory::DropLootAt(const Vec3& point, const std::vector<const ItemLoot*>& loot,
                           bool includeAll) {
    for (const ItemLoot* entry : loot) {
        auto* item = entry ? dynamic_cast<ItemDef*>(const_cast<Entity*>(entry->item)) : nullptr;
        if (!item || (!includeAll && !item->autopick)) continue;
        if (!(RandomFloat(0.0f, FullChance) < entry->chance)) continue;
        const float r = RandomFloat(0.0f, DropRadius);
        const float angle = RandomFloat(0.0f, FullTurn);
        Vec3 offset;
        // A point r along the y axis is turned about z, so the item lands within DropRadius of the
        // point at the same height. With r 0.5 and angle 0 it lies at (x, y + 0.5, z).
        QuaternionRotateVector(offset, TurnAboutZ(angle), Vec3{0.0f, r, 0.0f});
        SpawnPickup(item, Vec3{point.x + offset.x, point.y + offset.y, point.z});
    }
}

// Takes the first slot without a model. When all slots hold one, the item is not spawned and the
// pick-ups already lying there stay.
void Inventory::SpawnPickup(ItemDef* item, const Vec3& point) {
    for (int32_t slot = 0; slot < PickupSlotCount; ++slot)
        if (!pickups[size_t(slot)].model) {
            SpawnPickupInSlot(item, slot, point);
            return;
        }
}

void Inventory::SpawnPickupInSlot(ItemDef* item, int32_t slot, const Vec3& point) {
    if (!item || slot < 0 || slot >= PickupSlotCount) return;
    Pickup& pickup = pickups[size_t(slot)];
    // The old model goes back to the pool before the slot is overwritten, as the slot's pointer is
    // what this table knows it by.
    if (pickup.model) ModelInstancePool::GetInstance()->Release(pickup.model);
    // If no model can be had the slot keeps the item with a null model. Such a slot is skipped by
    // UpdatePickups, not counted by GetPickupCount and taken as free by SpawnPickup.
    pickup = {item, nullptr};
    ModelInstance* model = item->modelName.Length() == 0
                               ? nullptr
                               : ModelInstancePool::GetInstance()->Acquire(item->modelName);
    if (!model) return;
    pickup.model = model;
    auto* animated = dynamic_cast<AnimatedModelInstance*>(model);
    Animation* animation = item->animationName.Length() == 0
                               ? nullptr
                               : AnimationCache::GetInstance()->GetAnimation(item->animationName);
    if (animated && animation) {
        animated->SetAnimation(animation, 0, true);
        animated->player->looping = item->animationLoops;
        animated->player->speed = item->animationSpeed;
    }
    ApplyMaterials(model, *item);
    if (SceneNode* root = model->GetNode(0))
        root->SetPositionRotation(point, TurnAboutZ(RandomFloat(0.0f, FullTurn)));
    model->SetVisible(true);
    if (item->lodCutoff) item->lodCutoff->Apply(model);
}

// Runs once per step over the whole table: animate, apply materials, then test the distance for
// autopick items. Items that are not autopick leave the loop before the test and so stay until
// their slot is reused or cleared.
void Inventory::UpdatePickups(uint32_t stepMs) {
    const Vec3 player = PlayerPosition();
    for (Pickup& pickup : pickups) {
        if (!pickup.item || !pickup.model) continue;
        auto* animated = dynamic_cast<AnimatedModelInstance*>(pickup.model);
        if (animated && animated->player && animated->GetAnimation() && animated->player->playing)
            animated->AdvanceTime(int32_t(stepMs));
        ApplyMaterials(pickup.model, *pickup.item);
        if (!pickup.item->autopick) continue;
        const Vec3 at = WorldPositionOf(*pickup.model);
        const float dx = at.x - player.x, dy = at.y - player.y, dz = at.z - player.z;
        // Squared lengths are compared, which spares the square root. With a reach of 2, an offset
        // of (1, 1, 1) gives 3 against 4 and the item is collected.
        const float reach = pickup.model->sphereRadius + PickupReach;
        if (dx * dx + dy * dy + dz * dz > reach * reach) continue;
        // A pick-up of which nothing fits stays on the ground for a later walk-over.
        if (!AddItem(pickup.item, true, false)) continue;
        // The model is released first, then the slot is blanked, which makes it free for the next
        // SpawnPickup.
        ModelInstancePool::GetInstance()->Release(pickup.model);
        pickup = {};
    }
}

int32_t Inventory::GetPickupCount() const {
    int32_t count = 0;
    for (const Pickup& pickup : pickups) count += pickup.model ? 1 : 0;
    return count;
}

void Inventory::ClearPickups() {
    // The pool may be absent here; the slots are then blanked without releasing their models.
    ModelInstancePool* pool = ModelInstancePool::PeekInstance();
    for (Pickup& pickup : pickups) {
        if (pool && pickup.model) pool->Release(pickup.model);
        pickup = {};
    }
}
