// Construction of the player, its start in the level and the outfit built from model parts.
#include "game/characters/Player.h"

#include "engine/core/Random.h"
#include "game/characters/PlayerDef.h"
#include "game/characters/bones/BoneAimController.h"
#include "game/combat/WeaponInstance.h"
#include "game/objects/Trigger.h"
#include "game/objects/camera/Camera.h"
#include "scene/animation/AnimatedModelInstance.h"
#include "scene/graph/RenderScene.h"
#include "scene/models/ModelData.h"
#include "scene/models/ModelDummy.h"
#include "scene/models/ModelManager.h"
#include "world/LevelScene.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace {

// Tries the word at each position of the text, ignoring case. The inner loop also stops at the
// text's terminator, so a word longer than the rest of the text is not read past its end. An empty
// word is found in every text, an empty one included.
bool ContainsNoCase(const char* text, const char* word) {
    const size_t n = std::strlen(word);
    for (; *text; ++text) {
        size_t i = 0;
        while (i < n && text[i] &&
               std::tolower(static_cast<unsigned char>(text[i])) ==
                   std::tolower(static_cast<unsigned char>(word[i])))
            ++i;
        if (i == n) return true;
    }
    return n == 0;
}

// With equal lengths the word can only be found at position 0, so containment means equality here.
bool EqualsNoCase(const char* a, const char* b) {
    return std::strlen(a) == std::strlen(b) && ContainsNoCase(a, b);
}

// The node names come from the model the instance was made of; node i is the model's node i.
const char* NodeName(const ModelInstance* instance, uint32_t i) {
    const ModelData* data = instance ? instance->GetModel() : nullptr;
    // An empty name instead of null lets callers compare or dereference the result without a test.
    if (!data || i >= data->nodes.size()) return "";
    const char* name = data->nodes[i].name.c_str();
    return name;
}

SceneNode* DummyNode(const ModelInstance* instance, const char* name) {
    const ModelDummy* dummy = instance ? instance->FindDummy(PooledString(name), 0) : nullptr;
    return dummy ? dummy->node : nullptr;
}

// The level's object of that name, or null.
Entity* FindLevelEntity(const PooledString& name) {
    LevelScene* scene = LevelScene::GetCurrent();
    return scene && name.Length() > 0 ? scene->entities.FindByName(name) : nullptr;
}

} // namespace

Player::Player(const LevelTypeDesc* typeRecord) : Actor(typeRecord, Kind::Player) {
    SetMoveMode(ModeGround);
    slideAcceleration = PlayerSlideAcceleration;
}

Player::~Player() = default;

const PooledString* Player::GetTypeName() const {
    static const PooledString name("player");
    return &name;
}

// Null without a definition or when it is of another type, so callers test the result and fall
// back to 0.
const PlayerDef* Player::GetPlayerDef() const {
    return dynamic_cast<const PlayerDef*>(definition);
}

const Quat& Player::GetNodeRotation() const {
    static const Quat identity;
    // A riding player has the rotation of what it rides. The static identity keeps the returned
    // reference valid when there is no transform.
    const Entity* source = IsRiding() ? ridden : this;
    const Transform* t = source->GetTransform();
    return t ? t->rotation : identity;
}

// Runs again after each rebuild of the model, because a controller set on the old instance does
// not reach the new one.
void Player::InstallAimController() {
    aimController = std::make_shared<BoneAimController>(this);
    if (AnimatedModelInstance* m = GetModel()) m->SetController(aimController);
}

int32_t Player::CountOutfitParts(const ModelInstance* instance, const char* slotWord) {
    int32_t count = 0;
    const uint32_t n = instance ? instance->GetNodeCount() : 0;
    for (uint32_t i = 0; i < n; ++i)
        if (EqualsNoCase(NodeName(instance, i), slotWord)) ++count;
    return count;
}

void Player::CountOutfitSlots() {
    for (int32_t k = 0; k < OutfitSlotCount; ++k)
        outfitPartCounts[k] = CountOutfitParts(GetModel(), OutfitSlotWords[k]);
}

void Player::LoadProperties() {
    level = experience = bonusXpPool = idleSoundTimerMs = 0;
    // The offset points against gravity: with gravityDir (0, 0, -1) it is (0, 0,
    // PlayerStepHeight), straight up.
    stepOffset = {-PlayerStepHeight * gravityDir.x, -PlayerStepHeight * gravityDir.y,
                  -PlayerStepHeight * gravityDir.z};
    InitFromDefinition(nullptr);
    if (AnimatedModelInstance* m = GetModel())
        m->deferredEvaluation = AnimatedModelInstance::EvaluateAtOnce;

    static const PooledString lowName("CoverCameraLow");
    static const PooledString highName("CoverCamera");
    coverCameraLow = FindLevelEntity(lowName);
    coverCamera = FindLevelEntity(highName);
    // The cover cameras follow the player's camera target.
    for (Entity* found : {coverCameraLow, coverCamera})
        if (auto* camera = dynamic_cast<Camera*>(found)) camera->settings.target1 = this;
    chargeHeld = false;
    InstallAimController();

    const PlayerDef* def = GetPlayerDef();
    // The level was reset to 0 above, so this is the maximum of level 0; without a PlayerDef both
    // values are 0.
    energy = maxEnergy = def ? def->levels.GetMaxEnergy(level) : 0;
    energyRefillMs = EnergyRefillPeriodMs;
    CountOutfitSlots();
    returnWeaponSlot = -1;
}

void Player::FinishInit() {
    Actor::FinishInit();
    // While the flag is false, RebuildOutfitModel returns at once. Starting loot that sets several
    // outfit parts therefore only records them, and the single rebuild below applies them all
    // together.
    outfitReady = false;
    if (hooks.giveStartingLoot) hooks.giveStartingLoot(*this);
    outfitReady = true;
    // Takes the first owned slot in slot order. This comes before the rebuild, which looks up the
    // current weapon and selects it again on the new model.
    for (int32_t i = 0; i < GetSlotCount(); ++i) {
        if (GetSlot(i)->owned) {
            SelectWeapon(i, true, false);
            break;
        }
    }
    RebuildOutfitModel();
    const PlayerDef* def = GetPlayerDef();
    idleSoundDelayMs = def ? RandomInt(def->minIdleSoundTime, def->maxIdleSoundTime) : 0;
    PublishPosition();
    Trigger::MarkReferencePoint(*this);
    if (hooks.ensureLevelUpTimer) hooks.ensureLevelUpTimer();
}

void Player::RandomizeOutfit() {
    // A slot with three parts draws between 0 and 2. A slot without parts gets 0, which also
    // avoids an upper bound of -1.
    for (int32_t k = 0; k < OutfitSlotCount; ++k)
        outfitParts[k] = outfitPartCounts[k] > 0 ? RandomInt(0, outfitPartCounts[k] - 1) : 0;
    RebuildOutfitModel();
}

void Player::SetOutfitPart(int32_t slot, int32_t part) {
    // Items name their slot and part; a value outside the outfit would index past it.
    if (slot < 0 || slot >= OutfitSlotCount || part < 0) return;
    outfitParts[slot] = part;
    RebuildOutfitModel();
}

// For a slot word "Hat" and part 0 the worn name is "Hat1": a node "hat2" contains the word but
// not the worn name and loses its meshes, while "hat1" keeps them. Nodes without a name are left
// alone.
void Player::RemoveOtherOutfitParts(const char* slotWord, int32_t part) {
    AnimatedModelInstance* m = GetModel();
    if (!m) return;
    char worn[64];
    // Node names count parts from 1; in 64 bits, so that no part number overflows.
    std::snprintf(worn, sizeof worn, "%s%lld", slotWord, static_cast<long long>(part) + 1);
    const uint32_t n = m->GetNodeCount();
    for (uint32_t i = 0; i < n; ++i) {
        const char* name = NodeName(m, i);
        if (*name && ContainsNoCase(name, slotWord) && !ContainsNoCase(name, worn))
            m->RemoveMeshesOf(m->GetNode(i));
    }
}

// Changing a part takes a whole new instance, because RemoveOtherOutfitParts strips the meshes of
// the parts not worn and a fresh instance has them again. The playback state is carried over, and
// whatever hangs on the model's nodes is set up anew.
void Player::RebuildOutfitModel() {
    if (!outfitReady) return;
    AnimatedModelInstance* old = GetModel();
    ModelManager* manager = ModelManager::GetInstance();
    const PooledString modelName = definition ? definition->modelName : PooledString();
    // These checks stand before DestroyModel, so a player without a manager or a model name keeps
    // its old model.
    if (!manager || modelName.Length() == 0) return;

    // Has to be read before DestroyModel, since the animation player belongs to the old model.
    // Without an old model the time is 0, looping is on and the LOD distances are the defaults.
    AnimationSource* animation = old ? old->GetAnimation() : nullptr;
    const AnimationPlayer* oldPlayer = old ? old->player.get() : nullptr;
    const int32_t timeMs = oldPlayer ? oldPlayer->time : 0;
    const bool looping = oldPlayer ? oldPlayer->looping : true;
    const auto lods = old ? old->lodDistances : ModelInstance().lodDistances;

    DestroyModel();
    // Nodes of the old model go with it; the aim point moves to the new model's chest.
    pivotNode = headNode = barrelNode = nullptr;
    auto* fresh = dynamic_cast<AnimatedModelInstance*>(manager->CreateInstance(modelName));
    SetModel(fresh);
    SetupAimTarget(this);
    // If no animated instance could be made, the player stays without a model and nothing below
    // runs.
    if (!fresh) return;

    if (animation) {
        fresh->SetAnimation(animation, AnimationFadeMs, true);
        // The saved time is set before the pose is evaluated, so the new model continues the
        // animation where the old one stood instead of starting over.
        fresh->SetTime(timeMs);
        fresh->EvaluatePose(true);
    }
    fresh->EnsurePlayer()->looping = looping;
    fresh->lodDistances = lods;

    SceneNode* seat = nullptr;
    if (IsRiding()) {
        static const PooledString seatName("Ride_Dummy");
        if (auto* vehicle = dynamic_cast<Deco*>(ridden)) seat = vehicle->FindNode(seatName);
    }
    if (SceneNode* root = fresh->GetNode(0)) {
        // A rider's root hangs on the seat node and moves with it. When there is no seat node, the
        // root is placed at the node position and rotation instead.
        if (seat) {
            fresh->isAttached = 1;
            root->AttachTo(seat);
        } else {
            root->SetPositionRotation(GetNodePosition(), GetNodeRotation());
        }
    }
    if (RenderScene* scene = RenderScene::GetCurrent()) scene->AddRenderable(fresh);
    fresh->deferredEvaluation = AnimatedModelInstance::EvaluateAtOnce;

    if (definition) LoadHitParts(definition->bodyParts);
    InstallAimController();
    pivotNode = DummyNode(fresh, "Pivot_Dummy");
    headNode = DummyNode(fresh, "Body_Head_Dummy");
    barrelNode = DummyNode(fresh, "Barrel_Dummy");
    for (int32_t k = 0; k < OutfitSlotCount; ++k)
        RemoveOtherOutfitParts(OutfitSlotWords[k], outfitParts[k]);

    // The new model has no weapons in hand yet, so the previous weapon is holstered and the
    // current one selected again. The slot is found by comparing definitions; with no current
    // weapon or no match, slot 0 is taken.
    if (GetSlotCount() > 0) {
        const WeaponInstance* current = GetCurrent();
        if (WeaponInstance* previous = GetSlot(GetPreviousIndex())) HolsterWeapon(previous);
        int32_t match = 0;
        for (int32_t i = 0; current && i < GetSlotCount(); ++i) {
            if (GetSlot(i)->definition == current->definition) {
                match = i;
                break;
            }
        }
        SelectWeapon(match, false, false);
    }
    ApplyMaterialSet(true);
}
