// Plants in a level with their templates, an item and the player's inventory: the start roll,
// regrowth as quest steps want the item, the unique plants' count, harvests the inventory
// refuses, the minimap, the models shown, the save records and plants that go mid-level.
#include "game/objects/Plant.h"
#include "engine/core/FileSystem.h"
#include "engine/core/MemoryStream.h"
#include "engine/core/Random.h"
#include "game/characters/Player.h"
#include "game/characters/PlayerController.h"
#include "game/objects/InteractionComponent.h"
#include "game/objects/PlantDef.h"
#include "game/quests/Inventory.h"
#include "game/quests/ItemDef.h"
#include "game/quests/Quest.h"
#include "game/quests/QuestStep.h"
#include "game/quests/QuestStepCollection.h"
#include "gui/Minimap.h"
#include "gui/menus/Popup.h"
#include "scene/animation/AnimatedModelInstance.h"
#include "scene/animation/AnimationCache.h"
#include "scene/collision/CollisionBody.h"
#include "scene/collision/CollisionWorld.h"
#include "scene/graph/RenderScene.h"
#include "scene/models/MeshData.h"
#include "scene/models/ModelManager.h"
#include "tests/game/combat/DefinitionLevel.h"
#include "tests/scene/models/ModelFixtures.h"
#include "tests/support/CountingFileSource.h"
#include "tools/lib/ModelWriter.h"
#include "tools/lib/StreamWriter.h"
#include "world/DecoDef.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <string>
#include <vector>

namespace {

using definition_level::DefinitionLevel;
using definition_level::Find;
using definition_level::Keys;
using definition_level::Number;

// The numbers tie each level.Add to the class name given to AddType in the constructor; they have
// to differ from one another.
constexpr int DecoDefType = 11;
constexpr int TemplateType = 12;
constexpr int PlantType = 13;
constexpr int ItemType = 14;
constexpr int32_t FullDecoId = 20, EmptyDecoId = 21, ItemId = 22, TemplateId = 30;
// Tied to ReloadMs: two steps make 800 ms and three make 1200 ms, so a reload time of 1000 ms is
// reached in the third step. Changing either constant shifts the step counts in the regrowth test.
constexpr uint32_t StepMs = 400;
constexpr int32_t ReloadMs = 1000;

std::string At(float x) {
    // Starts with a comma because the text is appended after an object's other fields.
    return ", \"position\": [" + Number(x) + ", 0, 0]";
}

Keys Regrowing(float probability) {
    // The probability is a percentage. The plants in these tests use 0 or 100, which makes the
    // start roll certain.
    return Keys()
        .Link("FullDecoDef", FullDecoId)
        .Link("EmptyDecoDef", EmptyDecoId)
        .Link("ItemLoot", ItemId)
        .Int("ReloadTime", ReloadMs)
        .Float("FullProbability", probability)
        .Int("OnlyOne", 0);
}

Keys Unique() {
    // Sets OnlyOne a second time, and the later value is the one the template ends up with. The
    // ReloadTime of 1000 stays among the keys, which lets the first test show that a unique
    // template ignores it.
    return Regrowing(0.0f).Int("OnlyOne", 1);
}

// The constructor prepares the files, deco definitions and item; a test then adds its templates
// and plants and calls Load, which turns the level into bytes once. Anything added after Load
// would not reach the world. The item, template and world pointers are null until then.
class PlantTest : public ::testing::Test {
protected:
    PlantTest() {
        files = CountingFileSource::Install();
        // Both files hold the same plain model, so tests tell the full plant from the empty one by
        // the model's name.
        files->Add("herb_full.zor", WriteModel(PlainModel()));
        files->Add("herb_empty.zor", WriteModel(PlainModel()));
        RenderScene::SetCurrent(&scene);
        level.AddType(DecoDefType, "DecoDef");
        level.AddType(TemplateType, "PlantDef");
        level.AddType(PlantType, "Plant");
        level.AddType(ItemType, "ItemDef");
        level.Add(DecoDefType, FullDecoId, "HerbFull", Keys().Text("Model", "herb_full.zor"));
        level.Add(DecoDefType, EmptyDecoId, "HerbEmpty", Keys().Text("Model", "herb_empty.zor"));
        level.Add(ItemType, ItemId, "Herb", Keys());
        player.SetTransform(Vec3(), Quat(), Vec3{1, 1, 1});
        RandomSeed(7);
    }
    ~PlantTest() override {
        // The quest step lists are static and would keep pointing at this fixture's step after it
        // is gone.
        QuestStep::ResetLists();
        // The world is null if the test stopped before Load. The player is a member of the
        // fixture, so the world lets go of it before being destroyed.
        if (world) world->SetPlayer(nullptr);
        // Reset by hand, because members are destroyed only after this body: the plants and their
        // models must go before the managers below are shut down.
        world.reset();
        // The player controller's minimap: without the game's world environment the World
        // leaves it behind.
        delete Minimap::GetInstance();
        // A static list that would otherwise carry entries from one test into the next.
        Quest::hiddenStateObjects.clear();
        RenderScene::SetCurrent(nullptr);
        ModelManager::Destroy();
        ShutdownMeshData();
        AnimationCache::Destroy();
        FileSystem::DestroyInstance();
    }

    void AddPlant(int32_t id, int32_t templateId, float x = 0.0f) {
        // Enabled and visible are written out, so a plant that ends up hidden without a test
        // hiding it was hidden by its own loading. At the default x of 0 it stands where the
        // player starts.
        level.Add(
            PlantType, id, "Plant" + std::to_string(id),
            Keys().Link("PlantDef", templateId).Int("DefaultEnabled", 1).Int("DefaultVisible", 1),
            At(x));
    }
    // Reads the level and runs both loading passes, as the loading state does.
    void Load() {
        // The level names its objects by class, so the classes are registered before it is read.
        RegisterBuiltinObjectClasses();
        world = std::make_unique<World>();
        const std::vector<uint8_t> bytes = level.Bytes();
        MemoryStream stream(bytes.data(), uint32_t(bytes.size()), PooledString("levels/w.bquarn"));
        ASSERT_TRUE(world->Load(stream));
        world->Init();
        world->SetPlayer(&player);
        // Each call does part of the pass and returns true once the pass is complete. The first
        // pass has to end for the whole level before the second begins.
        while (!world->InitLevelStep()) {
        }
        while (!world->FinishLevelStep()) {
        }
        item = Find<ItemDef>(*world, ItemId);
        plantDef = Find<PlantDef>(*world, TemplateId);
        // Only the item is demanded here, since the constructor adds it for each test, while the
        // template is left to the test. A failed ASSERT leaves just this function; the test body
        // carries on.
        ASSERT_NE(item, nullptr);
    }
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            // Written before each update, so that one step is 400 ms whatever the field held
            // before.
            world->logicStepMs = int32_t(StepMs);
            world->Update(true);
        }
    }
    Plant* P(int32_t id) { return Find<Plant>(*world, id); }
    // An active quest step collects the item, or none does.
    void Want(bool wanted) {
        if (wanted) {
            collection.items = {item};
            // More than any test harvests, so the step goes on wanting the item after a plant has
            // been picked.
            collection.counts = {5};
            step.collection = &collection;
            // The collection is filled and linked to the step first, since activation works from
            // what the step holds.
            step.ActivateCollection();
        } else {
            // Clears the lists of all steps, not just this one's. A later Want(true) fills and
            // activates the collection again.
            QuestStep::ResetLists();
        }
    }
    // The World's own, made by its set-up.
    static Inventory& Items() { return *Inventory::GetInstance(); }
    int32_t Owned() const { return Items().GetItemCount(item); }

    std::shared_ptr<CountingFileSource> files;
    RenderScene scene;
    CollisionWorld collision;
    Popup popup;
    Player player;
    DefinitionLevel level;
    QuestStep step;
    QuestStepCollection collection;
    std::unique_ptr<World> world;
    // Both point into objects found in the world and are not owned here.
    ItemDef* item = nullptr;
    PlantDef* plantDef = nullptr;
};

TEST_F(PlantTest, TheTemplateReadsItsKeysAndAUniqueOneNeitherReloadTimeNorProbability) {
    level.Add(TemplateType, TemplateId, "Herbs",
              Regrowing(55.0f)
                  .Int("HasCollision", 1)
                  .Raw("CollisionBox", "vector", "[[1, 2, 3]]")
                  .Text("LootSound", "sfx_pick"));
    level.Add(TemplateType, 31, "Relics", Unique().Int("ShowOnMiniMap", 0));
    // Links to objects of the wrong kind are dropped; a box without HasCollision is not read.
    level.Add(TemplateType, 32, "Wrong",
              Keys()
                  .Link("FullDecoDef", ItemId)
                  .Link("ItemLoot", FullDecoId)
                  .Raw("CollisionBox", "vector", "[[1, 2, 3]]"));
    Load();
    const PlantDef* herbs = plantDef;
    const auto* relics = Find<PlantDef>(*world, 31);
    const auto* wrong = Find<PlantDef>(*world, 32);
    ASSERT_TRUE(herbs && relics && wrong);
    EXPECT_EQ(herbs->fullDeco, Find<DecoDef>(*world, FullDecoId));
    EXPECT_EQ(herbs->emptyDeco, Find<DecoDef>(*world, EmptyDecoId));
    EXPECT_EQ(herbs->item, item);
    EXPECT_EQ(herbs->reloadTime, ReloadMs);
    EXPECT_FLOAT_EQ(herbs->fullProbability, 55.0f);
    EXPECT_FALSE(herbs->onlyOne);
    // Regrowing writes no ShowOnMiniMap key, so this is the default.
    EXPECT_TRUE(herbs->showOnMinimap);
    EXPECT_TRUE(herbs->hasCollision);
    EXPECT_FLOAT_EQ(herbs->collisionBox.z, 3.0f);
    EXPECT_STREQ(herbs->lootSound.c_str(), "sfx_pick");

    EXPECT_TRUE(relics->onlyOne);
    // The record does carry 1000, but a unique template leaves the field at 0.
    EXPECT_EQ(relics->reloadTime, 0);
    EXPECT_FLOAT_EQ(relics->fullProbability, 0.0f);
    EXPECT_FALSE(relics->showOnMinimap);

    EXPECT_EQ(wrong->fullDeco, nullptr);
    EXPECT_EQ(wrong->item, nullptr);
    EXPECT_FALSE(wrong->hasCollision);
    // The record's box has 3 here; without HasCollision the field keeps its zero.
    EXPECT_FLOAT_EQ(wrong->collisionBox.z, 0.0f);
}

TEST_F(PlantTest, TheStartRollFollowsFullProbability) {
    level.Add(TemplateType, TemplateId, "Always", Regrowing(100.0f));
    level.Add(TemplateType, 31, "Never", Regrowing(0.0f));
    for (int32_t id = 40; id < 45; ++id) AddPlant(id, TemplateId, 50.0f);
    for (int32_t id = 50; id < 55; ++id) AddPlant(id, 31, 50.0f);
    Load();
    for (int32_t id = 40; id < 45; ++id) {
        EXPECT_EQ(P(id)->GetAppearance(), Plant::Full);
        EXPECT_TRUE(P(id)->IsGrowing());
        // A winner starts with its reload time already served, so it need not wait when the item
        // is first wanted.
        EXPECT_EQ(P(id)->GetTimer(), ReloadMs);
    }
    // A plant that lost the roll stays empty for the level, even while the item is wanted.
    Want(true);
    // Ten steps make 4000 ms, four times the reload time, so a lack of time cannot be why these
    // plants stay empty.
    Step(10);
    for (int32_t id = 50; id < 55; ++id) {
        EXPECT_EQ(P(id)->GetAppearance(), Plant::Empty);
        EXPECT_FALSE(P(id)->IsGrowing());
    }
}

TEST_F(PlantTest, ARegrowingPlantIsFullOnlyWhileWantedAndNoSoonerThanItsReloadTime) {
    level.Add(TemplateType, TemplateId, "Herbs", Regrowing(100.0f));
    AddPlant(40, TemplateId, 0.0f);
    Load();
    Plant* plant = P(40);
    PlayerController controller(&player);
    // Nobody wants the item: empty in the first step, its timer at the reload time.
    Step();
    // The 100 percent roll made the plant full at load; the first step empties it because no quest
    // step wants the item.
    EXPECT_EQ(plant->GetAppearance(), Plant::Empty);
    EXPECT_GE(plant->GetTimer(), ReloadMs);
    // Full in the first step in which a step wants it, and then the current interaction.
    Want(true);
    Step();
    EXPECT_EQ(plant->GetAppearance(), Plant::Full);
    // Turning full resets the timer, so the next regrowth counts from zero.
    EXPECT_EQ(plant->GetTimer(), 0);
    // The plant turned full during the last step; it is expected as the current interaction only
    // after one more.
    Step();
    EXPECT_EQ(InteractionComponent::GetCurrent(), plant);

    // The player a little off to the side turns toward the plant as it is picked.
    player.SetTransform(Vec3{0.0f, -1.0f, 0.0f}, Quat(), Vec3{1, 1, 1});
    // A copy, because GetRotation returns a pointer and Interact turns the player behind it.
    const Quat before = *player.GetRotation();
    plant->Interact();
    const Quat after = *player.GetRotation();
    // One differing component is enough to show a turn; the exact angle is not checked.
    EXPECT_FALSE(before.x == after.x && before.y == after.y && before.z == after.z &&
                 before.w == after.w);
    EXPECT_EQ(Owned(), 1);
    EXPECT_EQ(plant->GetAppearance(), Plant::Empty);
    EXPECT_EQ(plant->GetTimer(), 0);
    ASSERT_NE(plant->GetHooks(), nullptr);
    ASSERT_FALSE(plant->GetHooks()->GetFired().empty());
    EXPECT_EQ(plant->GetHooks()->GetFired().back().event, InteractionComponent::OnInteractEvent);
    // Two steps of 400 ms are short of the reload time; the third reaches it.
    Step(2);
    EXPECT_EQ(plant->GetAppearance(), Plant::Empty);
    Step();
    EXPECT_EQ(plant->GetAppearance(), Plant::Full);

    // Harvested again and left past its reload time while unwanted, it waits for the want.
    plant->Harvest();
    Want(false);
    // Five steps make 2000 ms, twice the reload time. The timer runs on while the item is
    // unwanted, so the first wanted step is enough to fill the plant.
    Step(5);
    EXPECT_EQ(plant->GetAppearance(), Plant::Empty);
    Want(true);
    Step();
    EXPECT_EQ(plant->GetAppearance(), Plant::Full);
}

TEST_F(PlantTest, UniquePlantsKeepTheItemsCountInTheWorldAndTheInventory) {
    level.Add(TemplateType, TemplateId, "Relics", Unique());
    AddPlant(40, TemplateId);
    AddPlant(41, TemplateId, 30.0f);
    Load();
    Plant* near = P(40);
    Plant* far = P(41);
    // Full in spite of a probability of 0: the start roll does not apply to unique plants.
    EXPECT_EQ(near->GetAppearance(), Plant::Full);
    EXPECT_EQ(far->GetAppearance(), Plant::Full);
    EXPECT_EQ(plantDef->fullCount, 2);
    // Full plants and owned items together are held against this maximum. Here 2 + 0 makes 2,
    // after the harvest 1 + 1 still makes 2, and after the item is lost 1 + 0 falls short, so the
    // empty plant fills again.
    EXPECT_EQ(plantDef->fullMaximum, 2);
    // Both keep their flags with the hidden quests.
    EXPECT_EQ(std::count(Quest::hiddenStateObjects.begin(), Quest::hiddenStateObjects.end(),
                         static_cast<Entity*>(near)),
              1);
    // Compared with exactly 1, so a plant entered twice fails as well as one left out.
    EXPECT_EQ(std::count(Quest::hiddenStateObjects.begin(), Quest::hiddenStateObjects.end(),
                         static_cast<Entity*>(far)),
              1);
    // No quest wants the item: a unique plant stays full.
    Step();
    EXPECT_EQ(near->GetAppearance(), Plant::Full);

    near->Harvest();
    EXPECT_EQ(Owned(), 1);
    EXPECT_EQ(plantDef->fullCount, 1);
    // The reload time of a unique plant is 0, so it is the count, not a timer, that keeps this one
    // empty.
    Step(3);
    EXPECT_EQ(near->GetAppearance(), Plant::Empty);
    // The player loses the item: the empty plant is full again at once.
    EXPECT_EQ(Items().RemoveItem(item, 1), 1);
    Step();
    EXPECT_EQ(near->GetAppearance(), Plant::Full);
    EXPECT_EQ(plantDef->fullCount, 2);
    EXPECT_EQ(plantDef->fullMaximum, 2);
}

TEST_F(PlantTest, AHarvestTheInventoryRefusesLeavesThePlantFullAndShowsTheItem) {
    level.Add(TemplateType, TemplateId, "Herbs", Unique());
    AddPlant(40, TemplateId);
    Load();
    // Ammunition of no units is never placed.
    item->itemType = ItemDef::TypeAmmunition;
    item->amount = 0;
    Plant* plant = P(40);
    plant->Harvest();
    EXPECT_EQ(plant->GetAppearance(), Plant::Full);
    // The count drops only when the inventory takes the item; dropping it on a refusal would make
    // the plant look harvested.
    EXPECT_EQ(plantDef->fullCount, 1);
    EXPECT_TRUE(popup.IsVisible());
    EXPECT_EQ(popup.GetShownItem(), item);
    EXPECT_EQ(popup.GetCallbackTarget(), static_cast<InteractionComponent*>(plant));
    // The plant goes while the popup still shows: it is called back no more.
    world->QueueDestroy(plant);
    // QueueDestroy only marks the plant; this call destroys it. The popup outlives it and must
    // have dropped its target by then.
    world->DestroyAllQueued();
    EXPECT_EQ(popup.GetCallbackTarget(), nullptr);
}

TEST_F(PlantTest, OnlyFullShownPlantsOfAMinimapTemplateAreOnTheMinimap) {
    level.Add(TemplateType, TemplateId, "Herbs", Regrowing(100.0f));
    level.Add(TemplateType, 31, "Unmapped", Unique().Int("ShowOnMiniMap", 0));
    AddPlant(40, TemplateId);
    AddPlant(41, TemplateId, 20.0f);
    AddPlant(42, TemplateId, 40.0f);
    AddPlant(43, 31, 60.0f);
    Load();
    // Without a want, the regrowing plants would be emptied by the first step and plant 40 would
    // be missing too.
    Want(true);
    Step();
    P(41)->Harvest();
    P(42)->SetHidden(true);
    // Plant 41 is empty, 42 is hidden and the template of 43 has ShowOnMiniMap 0, which leaves 40.
    // No step follows the harvest, so 41 has had no time to regrow.
    EXPECT_EQ(Plant::MinimapPlants(), std::vector<const Plant*>{P(40)});
    EXPECT_EQ(Plant::MinimapIcon, 229);
}

TEST_F(PlantTest, TheAppearanceSwapsTheTemplatesModelsAndACollisionBoxStandsOnTheGround) {
    level.Add(TemplateType, TemplateId, "Bush",
              Unique().Int("HasCollision", 1).Raw("CollisionBox", "vector", "[[2, 2, 4]]"));
    AddPlant(40, TemplateId, 5.0f);
    Load();
    Plant* plant = P(40);
    ASSERT_NE(plant->GetModel(), nullptr);
    EXPECT_EQ(plant->GetModel()->GetModel()->GetName(), PooledString("herb_full.zor"));
    const size_t instances = ModelManager::GetInstance()->GetInstanceCount();
    plant->Harvest();
    ASSERT_NE(plant->GetModel(), nullptr);
    EXPECT_EQ(plant->GetModel()->GetModel()->GetName(), PooledString("herb_empty.zor"));
    // The same number as before the harvest: the swap gives up the old instance as it takes the
    // new one.
    EXPECT_EQ(ModelManager::GetInstance()->GetInstanceCount(), instances);
    // The same appearance again changes nothing.
    AnimatedModelInstance* shown = plant->GetModel();
    plant->SetAppearance(Plant::Empty);
    // The same pointer shows that the model was kept and not rebuilt.
    EXPECT_EQ(plant->GetModel(), shown);

    const CollisionBody* body = plant->GetCollisionBody();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->collisionFlags, Plant::BodyFlags);
    EXPECT_EQ(body->owner, static_cast<Entity*>(plant));
    EXPECT_FLOAT_EQ(body->position.x, 5.0f);
    // The box is 4 high and the plant stands at z 0, so the body's centre lies at half the height,
    // 2.
    EXPECT_FLOAT_EQ(body->position.z, 2.0f);
    const auto& registered = collision.GetRegisteredObjects();
    EXPECT_NE(std::find(registered.begin(), registered.end(), body), registered.end());
}

TEST_F(PlantTest, APlantWithoutATemplateStaysHiddenAndInert) {
    level.Add(TemplateType, TemplateId, "Herbs", Regrowing(100.0f));
    AddPlant(40, 999);
    AddPlant(41, FullDecoId); // not a plant template
    Load();
    // The item is wanted, so only the missing template can be what keeps these plants from
    // filling.
    Want(true);
    for (int32_t id : {40, 41}) {
        Plant* plant = P(id);
        EXPECT_TRUE(plant->IsHidden());
        EXPECT_EQ(plant->GetTemplate(), nullptr);
        Step();
        // Called directly, because a plant that never becomes the current interaction would not be
        // picked by the player.
        plant->Harvest();
        EXPECT_EQ(plant->GetAppearance(), Plant::NoAppearance);
        EXPECT_EQ(plant->GetModel(), nullptr);
        EXPECT_NE(InteractionComponent::GetCurrent(), plant);
    }
    EXPECT_EQ(Owned(), 0);
}

TEST_F(PlantTest, APlantDestroyedMidLevelLeavesOnlyItselfFromTheLists) {
    level.Add(TemplateType, TemplateId, "Relics",
              Unique().Int("HasCollision", 1).Raw("CollisionBox", "vector", "[[1, 1, 1]]"));
    AddPlant(40, TemplateId);
    AddPlant(41, TemplateId, 10.0f);
    AddPlant(42, TemplateId, 20.0f);
    Load();
    // The middle one of three, so the check below also shows that its neighbours keep their order.
    Plant* doomed = P(41);
    // After the destruction this pointer serves only as an address to search for and must not be
    // followed.
    const CollisionBody* body = doomed->GetCollisionBody();
    ASSERT_EQ(Plant::plants.size(), 3u);
    world->QueueDestroy(doomed);
    world->DestroyAllQueued();
    EXPECT_EQ(Plant::plants.Items(), (std::vector<Plant*>{P(40), P(42)}));
    EXPECT_EQ(Quest::hiddenStateObjects.size(), 2u);
    const auto& registered = collision.GetRegisteredObjects();
    EXPECT_EQ(std::find(registered.begin(), registered.end(), body), registered.end());
    // The others go on.
    P(40)->Harvest();
    Step(2);
    // Plant 40 is still empty after two steps: the destroyed plant must not pass for a lost item
    // that 40 has to make good.
    EXPECT_EQ(Plant::MinimapPlants(), std::vector<const Plant*>{P(42)});
}

// The bytes of a plant's record after its deco's.
std::vector<uint8_t> PlantTail(int32_t appearance, uint8_t growing, int32_t timer) {
    // Nine bytes in the order Save writes them: four for the appearance, one for the growing flag,
    // four for the timer. The values are not checked, so records that Save would not write can be
    // built too.
    StreamWriter out;
    out.S32(appearance);
    out.U8(growing);
    out.S32(timer);
    return out.Data();
}

TEST_F(PlantTest, SaveRecordsRoundTripByteForByteAndHostileOnesChangeNothingUnsafe) {
    level.Add(TemplateType, TemplateId, "Herbs", Regrowing(100.0f));
    AddPlant(40, TemplateId);
    // Same template and same position as plant 40, so a record of one can come back from the other
    // byte for byte.
    AddPlant(41, TemplateId);
    Load();
    Plant* plant = P(40);
    Plant* other = P(41);
    Step();
    plant->Harvest();
    // Set by hand to two different numbers, so that writing or reading them in the wrong order
    // would show.
    plantDef->fullCount = 3;
    plantDef->fullMaximum = 7;

    MemoryStream saved{PooledString("save")};
    plant->Save(saved);
    const std::vector<uint8_t> record(saved.GetBuffer().Data(),
                                      saved.GetBuffer().Data() + saved.GetBuffer().Size());
    const std::vector<uint8_t> tail = PlantTail(Plant::Empty, 1, plant->GetTimer());
    // Guards the next line, which steps back nine bytes from the record's end.
    ASSERT_GE(record.size(), tail.size());
    EXPECT_TRUE(std::equal(tail.begin(), tail.end(), record.end() - long(tail.size())));
    // Loaded into another plant, the record saves back to the same bytes.
    {
        MemoryStream in(record.data(), uint32_t(record.size()), PooledString("save"));
        ASSERT_TRUE(other->Load(in));
        EXPECT_EQ(other->GetAppearance(), Plant::Empty);
        MemoryStream again{PooledString("save")};
        other->Save(again);
        EXPECT_EQ(std::vector<uint8_t>(again.GetBuffer().Data(),
                                       again.GetBuffer().Data() + again.GetBuffer().Size()),
                  record);
    }

    MemoryStream templateSaved{PooledString("save")};
    plantDef->Save(templateSaved);
    StreamWriter counts;
    counts.S32(3);
    counts.S32(7);
    const std::vector<uint8_t> templateRecord(templateSaved.GetBuffer().Data(),
                                              templateSaved.GetBuffer().Data() +
                                                  templateSaved.GetBuffer().Size());
    EXPECT_EQ(templateRecord, counts.Data());
    // Zeroed, so the values checked below can only come from the record.
    plantDef->fullCount = plantDef->fullMaximum = 0;
    {
        MemoryStream in(templateRecord.data(), uint32_t(templateRecord.size()),
                        PooledString("save"));
        ASSERT_TRUE(plantDef->Load(in));
        EXPECT_EQ(plantDef->fullCount, 3);
        EXPECT_EQ(plantDef->fullMaximum, 7);
    }

    // Hostile plant records: the deco's part, then a refused appearance or growing flag.
    const std::vector<uint8_t> deco(record.begin(), record.end() - long(tail.size()));
    // The fields are judged one by one. Load returns false if either is refused, yet a valid one
    // is still applied: -7 with 0 keeps the appearance Empty but clears growing, and 1 with 2
    // turns the plant Full but keeps growing true.
    const struct {
        int32_t appearance;
        uint8_t growing;
        int32_t keptAppearance;
        bool keptGrowing;
    } hostile[] = {{2, 1, Plant::Empty, true},
                   {-7, 0, Plant::Empty, false},
                   {1, 2, Plant::Full, true},
                   {1, 255, Plant::Full, true}};
    for (const auto& h : hostile) {
        SCOPED_TRACE(testing::Message() << h.appearance << " " << int(h.growing));
        // Brings the plant back to Empty and growing before each case, so the kept values do not
        // depend on the case before. The unnamed stream lives until the full expression ends, long
        // enough for Load.
        ASSERT_TRUE(other->Load(*std::make_unique<MemoryStream>(
            record.data(), uint32_t(record.size()), PooledString("save"))));
        std::vector<uint8_t> bytes = deco;
        const std::vector<uint8_t> bad = PlantTail(h.appearance, h.growing, 123);
        bytes.insert(bytes.end(), bad.begin(), bad.end());
        MemoryStream in(bytes.data(), uint32_t(bytes.size()), PooledString("save"));
        EXPECT_FALSE(other->Load(in));
        EXPECT_EQ(other->GetAppearance(), h.keptAppearance);
        EXPECT_EQ(other->IsGrowing(), h.keptGrowing);
    }
    // A timer at the top of its range saturates: the plant still regrows when wanted.
    {
        std::vector<uint8_t> bytes = deco;
        // Adding a 400 ms step to this value would overflow a 32-bit integer and could turn the
        // timer negative, and the plant would then not count as ready.
        const std::vector<uint8_t> late = PlantTail(Plant::Empty, 1, INT32_MAX - 1);
        bytes.insert(bytes.end(), late.begin(), late.end());
        MemoryStream in(bytes.data(), uint32_t(bytes.size()), PooledString("save"));
        ASSERT_TRUE(other->Load(in));
        Want(true);
        Step();
        EXPECT_EQ(other->GetAppearance(), Plant::Full);
        EXPECT_EQ(other->GetTimer(), 0);
    }
    // Records cut short in the plant's part, and negative template counts, are refused.
    for (size_t cut = 1; cut < tail.size(); cut += 4) {
        // The cuts are 1 and 5 bytes: the first takes the timer's last byte, the second leaves
        // only the appearance.
        MemoryStream in(record.data(), uint32_t(record.size() - cut), PooledString("save"));
        EXPECT_FALSE(other->Load(in));
    }
    for (const auto& [count, maximum] : {std::pair{-1, 4}, std::pair{2, -1}}) {
        StreamWriter bad;
        bad.S32(count);
        bad.S32(maximum);
        MemoryStream in(bad.Data().data(), uint32_t(bad.Size()), PooledString("save"));
        EXPECT_FALSE(plantDef->Load(in));
        // Unlike a plant's record, this one is taken whole or not at all: with 2 and -1 the valid
        // count of 2 must not replace the 3.
        EXPECT_EQ(plantDef->fullCount, 3);
        EXPECT_EQ(plantDef->fullMaximum, 7);
    }
    // A whole count of four bytes, then only two of the maximum's four. The count could be read,
    // but it must not be stored.
    const uint8_t shortCounts[6] = {1, 0, 0, 0, 2, 0};
    MemoryStream in(shortCounts, sizeof shortCounts, PooledString("save"));
    EXPECT_FALSE(plantDef->Load(in));
    EXPECT_EQ(plantDef->fullCount, 3);
}

} // namespace
