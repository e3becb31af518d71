/*
 * Exercises a level scene and the table type that finds elements by id or name. The section tests
 * write records to bytes and read them back from a memory stream, so the byte layout and the
 * reader are checked together. Strings go into the scene before a type section is read, because
 * its records name them by index. The table tests follow two ways of finding an element, a scan
 * and an index built on demand, which have to agree after every addition and removal.
 */
#include "tests/world/LevelFixture.h"

#include "platform/AndroidLog.h"

#include <gtest/gtest.h>

TEST(LevelScene, IsCurrentFromConstructionUntilDestroyed) {
    {
        LevelScene scene;
        EXPECT_EQ(LevelScene::GetCurrent(), &scene);
        LevelScene other;
        EXPECT_EQ(LevelScene::GetCurrent(), &other);
        // Locals are destroyed in reverse order, so other goes first while scene is current, and
        // then scene itself. The final null therefore covers both a scene that is current when it
        // goes and one that is not.
        scene.MakeCurrent();
        EXPECT_EQ(LevelScene::GetCurrent(), &scene);
    }
    EXPECT_EQ(LevelScene::GetCurrent(), nullptr);
}

TEST(LevelScene, StringIndicesOutsideTheTableGiveNull) {
    LevelFixture f;
    f.S("a");
    f.Install();
    // String indices start at 1, so with one string in the table 2 is already past the end.
    EXPECT_STREQ(f.scene.GetString(1)->c_str(), "a");
    EXPECT_EQ(f.scene.GetString(2), nullptr);
    EXPECT_EQ(f.scene.GetString(-1), nullptr);
}

TEST(LevelScene, TypeSectionReadsTaggedRecordsInFileOrder) {
    LevelFixture f;
    int32_t npc = f.S("npc"), deco = f.S("deco");
    f.strings.FillScene(f.scene);
    TypeRecordDesc other;
    other.tag = 'z';
    StreamWriter out;
    // Four records go in and three types come out, since the one tagged 'z' is stepped over
    // without ending the section. The third number becomes the flag: the 2 of the first record
    // reads as true, the 0 of the next type as false.
    WriteTypeSection(out, {{3, npc, 2}, other, {3, deco, 0}, {4, deco, 1}});
    out.U8(0xEE); // what follows the section
    auto stream = LevelFixture::StreamOf(out);
    auto in = f.ReaderOf(*stream);
    ASSERT_TRUE(f.scene.ReadTypeSection(*in));
    EXPECT_EQ(in->Remaining(), 1u);
    ASSERT_EQ(f.scene.types.size(), 3u);
    EXPECT_TRUE(f.scene.types[0]->flag);
    EXPECT_FALSE(f.scene.types[1]->flag);
    EXPECT_STREQ(f.scene.FindType(3)->name->c_str(), "npc"); // the first of two with id 3
    EXPECT_EQ(f.scene.FindType(9), nullptr);

    Entity* e = f.scene.CreateObject(f.scene.FindType(4));
    EXPECT_STREQ(e->GetTypeName()->c_str(), "deco");
    delete e;
    Entity* plain = f.scene.CreateObject(nullptr);
    EXPECT_EQ(plain->GetTypeRecord(), nullptr);
    delete plain;
}

TEST(LevelScene, RecordHeadersRaiseTheIdCounter) {
    LevelFixture f;
    int32_t npc = f.S("npc");
    uint32_t fresh = Entity::NextUniqueObjectId();
    // The ids build on the counter's present value because it is shared by all entities of the
    // process. The larger id comes first, so the smaller one must not pull the counter back: from
    // fresh = 50 the records hold 1050 and 60, and the next id is 1051.
    f.Install({{int32_t(fresh + 1000), npc, 0}, {int32_t(fresh + 10), npc, 0}});
    EXPECT_EQ(Entity::NextUniqueObjectId(), fresh + 1001);
}

TEST(LevelScene, NameListsAreSkipped) {
    LevelFixture f;
    int32_t list = f.S("list"), a = f.S("a");
    f.strings.FillScene(f.scene);
    NameListDesc empty;
    empty.name = list;
    StreamWriter one;
    WriteNameListRecord(one, empty);
    EXPECT_EQ(one.Size(), 6u);

    NameListDesc full;
    full.name = list;
    // The test adds only two strings, so 99999 names none of them. The section must still read to
    // its last byte, as the entries are passed over and not looked up.
    full.entries = {a, a, 99999};
    NameListDesc other;
    other.tag = 'q';
    StreamWriter out;
    WriteNameListSection(out, {empty, other, full});
    auto stream = LevelFixture::StreamOf(out);
    auto in = f.ReaderOf(*stream);
    ASSERT_TRUE(f.scene.ReadNameListSection(*in));
    EXPECT_EQ(in->Remaining(), 0u);
    EXPECT_TRUE(f.scene.types.empty());
}

TEST(LevelScene, CutSectionsFailWithALogLine) {
    LevelFixture f;
    int32_t npc = f.S("npc");
    f.strings.FillScene(f.scene);
    StreamWriter types;
    WriteTypeSection(types, {{1, npc, 0}, {2, npc, 0}});
    NameListDesc list;
    list.entries = {npc, npc};
    StreamWriter lists;
    WriteNameListSection(lists, {list});
    // Tries every proper prefix, from no bytes up to one byte short. Each length gets a new scene,
    // so types stored by an earlier round do not count.
    for (size_t length = 0; length < types.Size(); ++length) {
        LevelScene scene;
        f.strings.FillScene(scene);
        auto stream = MemoryStream(types.Data().data(), uint32_t(length), PooledString("t"));
        DataReader in(stream);
        scene.BindReader(in);
        // Without this a line logged for a shorter length would satisfy the check for this one.
        AndroidLogClearCapture();
        EXPECT_FALSE(scene.ReadTypeSection(in)) << length;
        EXPECT_TRUE(AndroidLogContains("KESTRIN", "ends early")) << length;
        EXPECT_LE(scene.types.size(), 1u);
    }
    for (size_t length = 0; length < lists.Size(); ++length) {
        auto stream = MemoryStream(lists.Data().data(), uint32_t(length), PooledString("y"));
        EXPECT_FALSE(f.scene.ReadNameListSection(*f.ReaderOf(stream))) << length;
    }
}

namespace {

// The least an element needs for EntityTable: an id and a name that may be null. The table holds
// pointers, so the items have to outlive it.
struct Item {
    int32_t id;
    const PooledString* name;
    int32_t GetId() const { return id; }
    const PooledString* GetName() const { return name; }
};

} // namespace

TEST(EntityTable, FindsTheLastAddedByScanAndByIndex) {
    PooledString player("Player"), loud("PLAYER"), other("Other");
    Item a{7, &player}, b{9, &other}, c{7, nullptr}, d{7, &loud}, e{0, nullptr};
    EntityTable<Item> table;
    EXPECT_EQ(table.FindById(7), nullptr);
    table.Add(&a);
    table.Add(&b);
    table.Add(&c);
    table.Add(nullptr);
    EXPECT_EQ(table.GetCount(), 3u);
    EXPECT_EQ(table.FindById(7), &c);
    // The null passed to Add was dropped, so it neither raised the count nor turned up as an
    // element with id 0.
    EXPECT_EQ(table.FindById(0), nullptr);
    EXPECT_EQ(table.FindByName(PooledString("player")), &a);
    table.Add(&e);
    EXPECT_EQ(table.FindById(7), &c); // the index, built now
    table.Add(&d);                    // kept up to date
    EXPECT_EQ(table.FindById(7), &d);
    EXPECT_EQ(table.FindByName(player), &d);
    // An empty name finds nothing, although c and e are in the table without a name.
    EXPECT_EQ(table.FindByName(PooledString()), nullptr);

    // Removing the one the index entry holds passes the entry to the one added before it, as
    // a rebuilt index would hold it.
    table.Remove(&d);
    EXPECT_EQ(table.FindByName(player), &a);
    EXPECT_EQ(table.FindById(7), &c);
    table.FreeIndexes();
    EXPECT_EQ(table.FindByName(player), &a);
    EXPECT_EQ(table.FindById(7), &c);
}

TEST(EntityTable, RemovingAnOlderElementKeepsTheNewerOneWithTheKeyFindable) {
    PooledString cart("Cart"), other("Other");
    Item old1{5, &cart}, b{6, &other}, c{8, &other}, d{9, &other}, young{5, &cart};
    EntityTable<Item> table;
    for (Item* item : {&old1, &b, &c, &d, &young}) table.Add(item);
    ASSERT_EQ(table.FindById(5), &young); // builds the indexes
    ASSERT_EQ(table.FindByName(cart), &young);
    // The index entries for id 5 and "Cart" hold young by now, so removing the older element must
    // leave them as they are.
    table.Remove(&old1);
    EXPECT_EQ(table.FindById(5), &young);
    EXPECT_EQ(table.FindByName(cart), &young);
    // The last with the key gone, the key finds nothing, in the index as by a scan.
    table.Remove(&young);
    EXPECT_EQ(table.FindById(5), nullptr);
    EXPECT_EQ(table.FindByName(cart), nullptr);
    // An element not in the table changes nothing.
    Item stranger{6, &other};
    // Removal goes by address: stranger shares its id with b and its name with b, c and d, yet
    // none of them may lose its entry.
    table.Remove(&stranger);
    EXPECT_EQ(table.FindById(6), &b);
    EXPECT_EQ(table.FindByName(other), &d);
    EXPECT_EQ(table.GetCount(), 3u);
}

TEST(EntityTable, RemovingManyAtOnceLeavesTheIndexesAsARebuildWouldHoldThem) {
    PooledString cart("Cart"), other("Other");
    Item a{5, &cart}, b{6, &other}, c{5, &cart}, d{7, &other}, e{8, &cart};
    EntityTable<Item> table;
    for (Item* item : {&a, &b, &c, &d, &e}) table.Add(item);
    ASSERT_EQ(table.FindById(5), &c); // builds the indexes
    ASSERT_EQ(table.FindByName(cart), &e);
    // Each key falls back to its last remaining holder: 5 goes from c to a, "Cart" from e to a,
    // "Other" from d to b, and 7 has none left. The remaining elements keep their order.
    table.RemoveIf([&](const Item* item) { return item == &c || item == &e || item == &d; });
    EXPECT_EQ(table.GetCount(), 2u);
    EXPECT_EQ(table[0], &a);
    EXPECT_EQ(table[1], &b);
    EXPECT_EQ(table.FindById(5), &a);
    EXPECT_EQ(table.FindById(7), nullptr);
    EXPECT_EQ(table.FindByName(cart), &a);
    EXPECT_EQ(table.FindByName(other), &b);
}
