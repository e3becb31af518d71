/*
 * Runs a pickable plant: a roll at load decides whether a regrowing one takes part, later steps
 * switch it between its full and empty models, and a harvest moves one item into the inventory.
 * LoadProperties resolves the shared PlantDef and lets Grow make the first choice; Update then
 * regrows or empties the plant and offers the interaction, and Harvest empties it. All three
 * change the model through SetAppearance. A regrowing plant tracks its progress in its own timer,
 * while unique plants rely on the counts in their PlantDef, which all plants of that template
 * share.
 */
#include "game/objects/Plant.h"

#include "engine/core/DataReader.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/StreamValues.h"
#include "game/characters/PlayerController.h"
#include "game/objects/PlantDef.h"
#include "game/quests/Inventory.h"
#include "game/quests/ItemDef.h"
#include "game/quests/Quest.h"
#include "game/quests/QuestStep.h"
#include "gui/GameScreens.h"
#include "scene/animation/AnimatedModelInstance.h"
#include "scene/collision/CollisionBody.h"
#include "scene/collision/CollisionWorld.h"
#include "scene/graph/RenderScene.h"
#include "scene/models/ModelManager.h"
#include "sound/SoundManager.h"
#include "world/DecoDef.h"
#include "world/ModelLodSource.h"
#include "world/World.h"
#include "world/WorldObjectEnvironment.h"

#include <algorithm>
#include <limits>

namespace {

// A plant's one item needs one more bag slot.
constexpr int32_t PlantItemSlots = 1;

// With no environment object it counts as day, so a new model then gets its day materials.
bool IsDaytime() {
    const WorldObjectEnvironment* environment = WorldObjectEnvironment::Get();
    return environment == nullptr || environment->IsDaytime();
}

void PlayUnpositioned(const PooledString& label) {
    if (label.Length() == 0) return;
    if (SoundManager* sounds = SoundManager::GetInstance()) sounds->PlaySound(label, Vec3{}, 0);
}

} // namespace

Plant::Plant(const LevelTypeDesc* typeRecord) : Deco(typeRecord) {
    plants.Add(this);
}

Plant::~Plant() {
    // Only this plant leaves the list: the others may live on (a plant destroyed mid-level).
    plants.Remove(this);
    std::erase(Quest::hiddenStateObjects, static_cast<Entity*>(this));
    GameScreens::Get().ForgetCallbackTarget(this);
    // The body leaves the world before it is freed, as the world would otherwise keep a pointer to
    // it. The comparison limits the removal to a body that belongs to the current world.
    if (collisionBody) {
        if (CollisionWorld* world = CollisionWorld::GetInstance();
            world && collisionBody->world == world)
            world->RemoveObject(collisionBody.get());
        collisionBody.reset();
    }
}

const PooledString* Plant::GetTypeName() const {
    static const PooledString name("Plant");
    return &name;
}

bool Plant::IsUnique() const {
    return plantDef && plantDef->onlyOne;
}

void Plant::LoadProperties() {
    // The models come from the template: the plant reads no "Model".
    WorldObject::LoadProperties();
    ReadStateProperties();
    InteractionComponent::Init(this, true);
    static const PooledString templateName("PlantDef");
    uint32_t id = 0;
    plantDef = nullptr;
    if (GetLinkProperty(templateName, id) && id != 0)
        if (World* world = World::GetInstance())
            plantDef = dynamic_cast<PlantDef*>(world->entities.FindById(id));
    // NoAppearance differs from both Empty and Full, so the SetAppearance call in Grow cannot
    // return early and does build the first model.
    growing = 0;
    appearance = NoAppearance;
    timer = 0;
    if (!plantDef) {
        LogPrintf("Plant %d: PlantDef %u names no plant template; the plant stays hidden", GetId(),
                  id);
        SetHidden(true);
        return;
    }
    if (plantDef->hasCollision) MakeCollisionBody();
    // The search keeps a repeated load of the properties from listing the plant twice.
    if (IsUnique() && std::find(Quest::hiddenStateObjects.begin(), Quest::hiddenStateObjects.end(),
                                this) == Quest::hiddenStateObjects.end())
        Quest::hiddenStateObjects.push_back(this);
    Grow();
}

// Builds the box from the template and raises its centre by half the box's z: a plant at z 10 with
// a box z of 4 gets its centre at 12. Owner and placement are set before the world receives the
// body.
void Plant::MakeCollisionBody() {
    const Vec3* position = GetPosition();
    const Quat* rotation = GetRotation();
    const Vec3& box = plantDef->collisionBox;
    Vec3 centre = position ? *position : ZeroVector;
    centre.z += box.z * 0.5f;
    collisionBody = std::make_unique<CollisionBody>(CollisionBody::KindBox, BodyFlags, centre,
                                                    rotation ? *rotation : IdentityRotation, box);
    collisionBody->Refresh();
    collisionBody->owner = static_cast<Entity*>(this);
    if (CollisionWorld* world = CollisionWorld::GetInstance())
        world->AddObject(collisionBody.get());
}

// Makes the plant full if it may be. A unique plant skips the roll and raises the shared count,
// and the maximum follows the highest count reached: three unique plants loading in turn leave
// both at 3. A regrowing plant with a probability of 30 passes on a roll of 29 but not on 30.
void Plant::Grow() {
    if (!plantDef) return;
    const int32_t roll = RandomInt(0, 100);
    if (plantDef->onlyOne) {
        growing = 1;
        SetAppearance(Full);
        if (plantDef->fullCount < std::numeric_limits<int32_t>::max()) ++plantDef->fullCount;
        plantDef->fullMaximum = std::max(plantDef->fullMaximum, plantDef->fullCount);
    } else if (float(roll) < plantDef->fullProbability) {
        SetAppearance(Full);
        growing = 1;
        // Starting with the reload time already served lets the plant turn full without a wait
        // once its item is wanted.
        timer = plantDef->reloadTime;
    } else {
        // Lost the roll: empty for the rest of the level.
        SetAppearance(Empty);
    }
}

void Plant::SetAppearance(int32_t value) {
    if (value == appearance) return;
    // An inert plant keeps whatever model it has and only records the value.
    if (!plantDef) {
        appearance = value;
        return;
    }
    DestroyModel();
    dayMaterials.clear();
    nightMaterials.clear();
    // A missing deco or an empty model name leaves the plant without a model, yet the appearance
    // is still recorded below, so harvesting and regrowth go on working.
    const DecoDef* shown = value == Full ? plantDef->fullDeco : plantDef->emptyDeco;
    if (shown && shown->modelSettings.model.Length() > 0)
        model = dynamic_cast<AnimatedModelInstance*>(
            ModelManager::GetInstance()->CreateInstance(shown->modelSettings.model));
    if (model) {
        if (shown->modelSettings.lodCutoff) shown->modelSettings.lodCutoff->Apply(model);
        // A new model plays its animation from the start, even one of the same name.
        animationName = PooledString();
        PlayAnimation(shown->modelSettings.animation, true);
        dayMaterials = shown->dayMaterials;
        nightMaterials = shown->nightMaterials;
        model->deferredEvaluation = DecoPoseMode;
        savedPoseMode = DecoPoseMode;
        const Transform* t = GetTransform();
        if (SceneNode* root = model->GetNode(0))
            root->SetTransform(t ? t->position : ZeroVector, t ? t->rotation : IdentityRotation,
                               t ? t->scale : UnitScale);
        if (RenderScene* scene = RenderScene::GetCurrent()) scene->AddRenderable(model);
        // The deco's own day check stays as it is: it corrects what finishing the level applies.
        ApplyMaterialSet(IsDaytime());
        // The replacement model knows nothing of the plant's hidden state, so it is passed on
        // here; otherwise a hidden plant would show up after a swap.
        model->SetVisible(!IsHidden());
    }
    appearance = value;
}

// Decides on regrowth and on whether the player may interact. The branches test the appearance
// held at the start of the step, so a plant that turns full here becomes usable in the next one.
void Plant::Update(uint32_t elapsedMs) {
    Deco::Update(elapsedMs);
    if (!plantDef) return;
    const bool wanted = !IsUnique() && QuestStep::IsItemWanted(plantDef->item);
    bool usable = false;
    if (appearance == Empty) {
        if (IsUnique()) {
            const Inventory* inventory = Inventory::GetInstance();
            const int64_t owned = inventory ? inventory->GetItemCount(plantDef->item) : 0;
            // With a maximum of 3, harvesting one plant gives 2 full and 1 owned, which is not
            // below 3. Once the player gives that item up, 2 is below 3 and this plant grows; the
            // count is then 3 again, so no other empty plant grows for the same item.
            if (owned + plantDef->fullCount < plantDef->fullMaximum) Grow();
        } else if (growing == 1) {
            // The sum is made in 64 bits and capped, because the timer also runs while nobody
            // wants the item and would in time overflow.
            timer = int32_t(
                std::min<int64_t>(int64_t(timer) + elapsedMs, std::numeric_limits<int32_t>::max()));
            if (timer >= plantDef->reloadTime && wanted) {
                SetAppearance(Full);
                timer = 0;
            }
        }
    } else if (appearance == Full && !IsUnique() && !wanted) {
        // Full again in the first step in which the item is wanted.
        timer = plantDef->reloadTime;
        SetAppearance(Empty);
    } else if (appearance == Full) {
        usable = !IsHidden() && IsAvailable();
    }
    if (usable)
        InteractionComponent::Update();
    else
        ClearActiveInteractionIfCurrent();
}

// The item goes into the inventory before anything about the plant changes, so a refusal leaves
// the plant full and its counts untouched. The interaction event has fired by then in either case.
void Plant::Harvest() {
    if (!plantDef || appearance != Full) return;
    FireOnInteract();
    Inventory* inventory = Inventory::GetInstance();
    if (!inventory || !inventory->AddItem(plantDef->item, true, false)) {
        GameScreens::Get().ShowItemCallback(plantDef->item, this, PlantItemSlots);
        return;
    }
    if (plantDef->onlyOne) {
        PlayUnpositioned(PooledString(UniqueHarvestSound));
        // The player now owns one more, so one fewer full plant keeps the sum that Update compares
        // with the maximum.
        if (plantDef->fullCount > 0) --plantDef->fullCount;
    }
    PlayUnpositioned(plantDef->lootSound);
    SetAppearance(Empty);
    // The full reload time has to pass again before a regrowing plant returns.
    timer = 0;
    if (PlayerController* controller = PlayerController::GetInstance())
        controller->FaceAndInteract(this);
}

bool Plant::IsOnMinimap() const {
    return plantDef && plantDef->showOnMinimap && appearance == Full && IsEnabled() &&
           !IsHidden() && IsAvailable();
}

std::vector<const Plant*> Plant::MinimapPlants() {
    std::vector<const Plant*> shown;
    for (const Plant* plant : plants.Items())
        if (plant->IsOnMinimap()) shown.push_back(plant);
    return shown;
}

int Plant::Save(WritableStream& stream) {
    const int result = Deco::Save(stream);
    WriteInt32(stream, appearance);
    const uint8_t flag = growing;
    stream.Write(&flag, sizeof flag);
    WriteInt32(stream, timer);
    return result;
}

// Reads in the order Save writes, the deco's part first. The plant's three values are all read
// before the first is applied, so a record that ends early leaves these fields as they were.
bool Plant::Load(Stream& stream) {
    if (!Deco::Load(stream)) return false;
    DataReader in(stream, "plant save record");
    int32_t savedAppearance = 0, savedTimer = 0;
    uint8_t savedGrowing = 0;
    if (!in.I32(savedAppearance) || !in.U8(savedGrowing) || !in.I32(savedTimer)) return false;
    bool ok = true;
    if (savedGrowing <= 1)
        growing = savedGrowing;
    else
        ok = in.Fail("Plant %d: growing flag %u is neither 0 nor 1", GetId(), savedGrowing);
    timer = savedTimer;
    // This goes to SetAppearance and not through Grow, so the shared full count does not rise a
    // second time; PlantDef saves that count itself.
    if (savedAppearance == Empty || savedAppearance == Full)
        SetAppearance(savedAppearance);
    else if (savedAppearance != NoAppearance)
        ok = in.Fail("Plant %d: appearance %d is neither 0 nor 1", GetId(), savedAppearance) && ok;
    return ok;
}
