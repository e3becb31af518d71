// Item templates read from their level records: the kinds and their category texts, the keys
// read only for some kinds, the pick-up model settings and the registration with the inventory.
#include "game/quests/ItemDef.h"

#include "game/combat/WeaponDef.h"
#include "game/quests/Inventory.h"
#include "tests/world/LevelFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

// These numbers go into each property record as its type, so they have to agree with what
// LoadProperties expects for the key.
enum PropertyType : int { FloatType = 0, LabelType = 1, IntType = 2 };

class ItemDefTest : public ::testing::Test {
protected:
    // Takes a list because one key can carry several numbers, as itemsPack and Materials do below.
    PropertyRecordDesc Int(const char* name, std::vector<int32_t> values) {
        std::vector<PropertyValueDesc> list;
        for (int32_t v : values) list.push_back(IntValue(v));
        return Property(level.S(name), IntType, list);
    }
    PropertyRecordDesc Float(const char* name, float value) {
        return Property(level.S(name), FloatType, {FloatValue(value)});
    }
    // The text travels as the second part of an int value whose number is 0, after level.S has
    // taken it in just as it does the key name.
    PropertyRecordDesc Label(const char* name, const char* text) {
        return Property(level.S(name), LabelType, {IntValue(0, level.S(text))});
    }
    // Install runs once the arguments are built, so the names and texts that Int, Float and Label
    // gave to level.S are in place before the record is read. Each call makes a new template and
    // leaves the earlier ones usable, which the registration test relies on.
    ItemDef* Load(std::vector<PropertyRecordDesc> properties, int32_t id = 0) {
        level.Install();
        EntityRecordDesc record;
        record.id = id;
        record.properties = std::move(properties);
        auto* item = level.ReadNew<ItemDef>(record);
        item->LoadProperties();
        return item;
    }

    LevelFixture level;
    // New for each test, so inventory indices start at 0 whatever other tests have loaded.
    Inventory inventory;
};

TEST_F(ItemDefTest, KindsKeepTheirTypeOrBecomePlainWithTheirCategoryText) {
    // Kinds 11, 12 and 13 turn into kind 0 but keep the text of the kind they had: 11 ends as 0
    // with 14630. For kind 3 the stat decides: 2 gives 14838, while 0 or a missing stat gives
    // 14627. Kinds 1, 9 and 14 keep their number and get text 0.
    struct Case {
        int32_t type;
        std::optional<int32_t> stat;
        int32_t typeAfter, category;
    } cases[] = {
        {0, {}, 0, 14632}, {11, {}, 0, 14630}, {12, {}, 0, 14631}, {13, {}, 0, 14632},
        {3, 2, 3, 14838},  {3, 0, 3, 14627},   {3, {}, 3, 14627},  {4, {}, 4, 14626},
        {5, {}, 5, 14625}, {6, {}, 6, 14628},  {7, {}, 7, 14629},  {1, {}, 1, 0},
        {9, {}, 9, 0},     {14, {}, 14, 0},
    };
    for (const Case& c : cases) {
        std::vector<PropertyRecordDesc> properties = {Int("itemType", {c.type})};
        // The key is left out instead of being written as 0, so that a missing stat is tested
        // apart from a stored 0.
        if (c.stat) properties.push_back(Int("stat", {*c.stat}));
        const ItemDef* item = Load(properties);
        EXPECT_EQ(item->itemType, c.typeAfter) << c.type;
        EXPECT_EQ(item->categoryText, c.category) << c.type;
    }
}

TEST_F(ItemDefTest, KeysAreReadAsTheTemplateGivesThem) {
    // The weapon is read before the first Load, so the level has to be installed here; its id 40
    // is what the weapon key below resolves to.
    level.Install();
    EntityRecordDesc gunRecord;
    gunRecord.id = 40;
    WeaponDef* gun = level.ReadNew<WeaponDef>(gunRecord);
    const ItemDef* weapon =
        Load({Int("itemType", {5}), Int("IAPProductId", {7}), Int("weapon", {40}),
              Float("timeForFree", 0.5f), Int("AnimSpeed", {50}), Int("baseprice", {120}),
              Int("cashprice", {3}), Int("autopick", {1})});
    EXPECT_EQ(weapon->packProductRow, -1) << "only in-app products and packs have one";
    EXPECT_EQ(weapon->weapon, gun);
    // The key is in hours: 0.5 * 3600000 = 1800000 ms. AnimSpeed is in percent, so 50 becomes 0.5;
    // without the key the speed is 1, as the product below shows.
    EXPECT_FLOAT_EQ(weapon->freePeriodMs, 1800000.0f);
    EXPECT_FLOAT_EQ(weapon->animationSpeed, 0.5f);
    EXPECT_EQ(weapon->coinPrice, 120);
    EXPECT_EQ(weapon->cashPrice, 3);
    EXPECT_TRUE(weapon->autopick);

    const ItemDef* product = Load({Int("itemType", {8}), Int("IAPProductId", {7}),
                                   Float("timeForFree", -2.0f), Int("weapon", {40})});
    EXPECT_EQ(product->packProductRow, 7);
    EXPECT_FLOAT_EQ(product->animationSpeed, 1.0f);
    // The template gives -2 hours; a negative period is cut to 0.
    EXPECT_FLOAT_EQ(product->freePeriodMs, 0.0f);
    EXPECT_EQ(product->weapon, nullptr) << "the link is read for weapons only";

    // Ids that find no item keep their place as null, so the list stays three long. Id 40 does
    // exist here, but as a weapon, which does not count as an item.
    const ItemDef* pack = Load({Int("itemType", {10}), Int("itemsPack", {40, 99, 0}),
                                Int("cashPack", {5}), Int("coinsPack", {900})});
    ASSERT_EQ(pack->packItems.size(), 3u);
    for (const ItemDef* item : pack->packItems) EXPECT_EQ(item, nullptr) << "no item has that id";
    EXPECT_EQ(pack->packCash, 5);
    EXPECT_EQ(pack->packCoins, 900);

    const ItemDef* ammo = Load({Int("itemType", {4}), Int("ammoType", {3}),
                                Label("Model", "box.zor"), Label("Animation", "../spin.anim")});
    EXPECT_EQ(ammo->ammoType, 3);
    EXPECT_EQ(ammo->modelName, PooledString("box.zor"));
    EXPECT_EQ(ammo->animationName.Length(), 0u) << "a name leaving the data folder is ignored";
    for (int32_t text : ammo->texts) EXPECT_EQ(text, -1) << "no text table";
}

TEST_F(ItemDefTest, MultiMaterialItemsTakeEveryMaterialOthersTheFirst) {
    // Without the flag there is exactly one material slot, even when the template names no
    // material. With the flag the count follows the list, so an empty list gives 0.
    struct Case {
        std::optional<int32_t> multi;
        std::vector<int32_t> materials;
        size_t count;
    } cases[] = {
        {1, {50, 51, 52}, 3},
        {{}, {50, 51, 52}, 1},
        {0, {}, 1},
        {1, {}, 0},
    };
    for (const Case& c : cases) {
        std::vector<PropertyRecordDesc> properties;
        if (c.multi) properties.push_back(Int("UseMultiMaterials", {*c.multi}));
        if (!c.materials.empty()) properties.push_back(Int("Materials", c.materials));
        EXPECT_EQ(Load(properties)->materials.size(), c.count) << c.materials.size();
    }
}

TEST_F(ItemDefTest, ItemsRegisterInLoadOrderAndCoinPickUpsNever) {
    const ItemDef* first = Load({Int("itemType", {5})});
    // Loaded between the two others to show that a coin pick-up takes no index: the next template
    // gets 1, not 2.
    const ItemDef* coins = Load({Int("itemType", {1}), Int("amount", {25})});
    const ItemDef* second = Load({Int("itemType", {4}), Int("ammoType", {2})});
    EXPECT_EQ(first->inventoryIndex, 0);
    EXPECT_EQ(coins->inventoryIndex, -1);
    EXPECT_EQ(second->inventoryIndex, 1);
    ASSERT_EQ(inventory.GetEntries().size(), 2u);
    EXPECT_EQ(inventory.FindAmmoEntry(2)->item, second);
    EXPECT_EQ(inventory.GetItemCount(coins), 0);
}

} // namespace
