/*
 * Builds levels from record descriptions, writes them to bytes in memory, loads those bytes into a
 * scene and checks the tables, lookups, loading passes, saved states and failures that result. The
 * usual path is a LevelFile, its Bytes, a stream over them and Load, then InitAllObjects and
 * FinishAllObjects where ids must become pointers. The id counter, the current scene, the captured
 * log and SlowEntity's clock are shared by the whole process, so tests measure ids from the
 * counter's present value, clear the log before the step they examine and reset the clock pointer.
 * A scene takes one load only, so each further level needs a new scene.
 */
#include "tests/world/LevelFileFixture.h"

#include "engine/core/KeyValueTable.h"
#include "platform/AndroidLog.h"
#include "tests/support/TestClock.h"
#include "world/LevelTypeDesc.h"
#include "world/ObjectPath.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A level with every section, tag and value type: two root records (a folder tree and a
// group), type and name-list entries with unknown tags, a folder with a movie, entities with
// properties of all eight types, a group, two clips, a particle template, a sub-folder tree and
// an unknown child tag.
struct FullLevel : LevelFile {
    // The ids tie the records together: 100 to 104 are entities, 50 and 51 clips, 60 the movie, 70
    // and 71 groups, 80 the particle template, 10 to 12 folders. 404 and 999 belong to no record,
    // so a group and a movie each have one reference that cannot resolve. Several tests count on
    // these numbers, names and totals, so a record added here changes their expectations.
    FullLevel() {
        const int32_t deco = S("deco"), chest = S("Chest"), npc = S("npc");
        level.types = {{1, deco, 0}, {2, chest, 1}, {3, npc, 0}};
        TypeRecordDesc other;
        other.tag = 'z';
        // The unknown record goes between the first and second types. If the reader took a wrong
        // number of bytes for it, Chest and npc would be misread; read properly, Chest is still
        // types[1].
        level.types.insert(level.types.begin() + 1, other);
        NameListDesc list{S("music"), {S("a"), S("b")}};
        NameListDesc skipped;
        skipped.tag = 'q';
        level.nameLists = {list, skipped};

        FolderRecordDesc root;
        root.id = 10;
        root.name = S("Root");

        FolderChildDesc movie = TagChild('m');
        // Each pair is an entity id and a clip id. The movie is the first child, ahead of the
        // entities and clips it names, so the ids refer to records not yet read. The third pair
        // has no entity but a real clip, which shows that the two halves resolve independently.
        movie.movie = {60, S("Ride"), {{100, 50}, {101, 51}, {999, 50}}};
        root.children.push_back(movie);

        FolderChildDesc cart = EntityChild(2, 100, S("Cart"));
        cart.entity.position[0] = 1.0f;
        // The clip's own record comes later in the folder, so the binding has only the id after
        // loading. Frames 3 to 7 differ from the clip's 0 to 30, which lets a test see when they
        // are replaced.
        cart.entity.clipId = 50;
        cart.entity.startFrame = 3;
        cart.entity.endFrame = 7;
        PropertyValueDesc text;
        text.text = "OnEnter()";
        auto wheel = std::make_shared<EntityRecordDesc>();
        // This entity is the value of a property and not a child of a folder, so it is reached
        // through Cart's Parts and its id 900 is not found in the scene's entity table.
        wheel->id = 900;
        wheel->name = S("Wheel");
        wheel->properties = {Property(S("Radius"), 0, {FloatValue(0.5f)}, true)};
        PropertyValueDesc embedded;
        // The label is the last part of the path Cart/Parts/front, which leads to this object.
        embedded.label = S("front");
        embedded.typeId = 1;
        embedded.object = wheel;
        PropertyValueDesc absent;
        // An absent value still takes its place in the list: Parts gives null at index 0 and the
        // wheel at index 1.
        absent.present = false;
        cart.entity.properties = {
            Property(S("Speed"), 0, {FloatValue(2.5f)}, true),
            Property(S("Mode"), 1, {IntValue(4, S("Walk"))}, true),
            Property(S("Count"), 2, {IntValue(12, 0), IntValue(-3, 0)}, true),
            Property(S("Script"), 3, {text}, true),
            Property(S("Parts"), 4, {absent, embedded}, true),
            Property(S("Links"), 5, {IntValue(S("Left"), S("Right"))}, true),
            Property(S("Tint"), 6, {VectorValue({0, 0, 0, 1})}, true),
            Property(S("Range"), 7, {IntValue(-5, 5)}, true),
            Property(S("Empty"), 2, {}, true),
        };
        // The slot still counts as a property: the nine above and this one make the 10 that
        // GetPropertyCount must return.
        PropertyRecordDesc hole;
        hole.tag = 'q'; // an empty property slot
        cart.entity.properties.push_back(hole);
        root.children.push_back(cart);

        FolderChildDesc horse = EntityChild(1, 101, S("Horse"));
        horse.entity.parentId = 100;
        horse.entity.linkFlags = 0;
        horse.entity.position[2] = 2.0f;
        root.children.push_back(horse);
        root.children.push_back(EntityChild(3, 102, S("Rock")));

        FolderChildDesc group = TagChild('g');
        // No entity has the id 404. Its member becomes null and keeps its place, so the group
        // still has three members after the ids are resolved.
        group.group = {70, S("Riders"), {100, 101, 404}};
        root.children.push_back(group);

        FolderChildDesc path = TagChild('i');
        ClipRecordDesc& c = path.clip;
        c.id = 50;
        c.name = S("CartPath");
        c.frameRate = 30;
        c.frameCount = 30;
        // Each key is a frame, a value and a mode. At 30 frames a second, frame 15 is 15 * 1000 /
        // 30 = 500 ms and frame 30 is 1000 ms, the clip's duration. The modes 4, 8 and 2 differ so
        // that a mix-up between keys would show.
        c.positionKeys = {{0, {1, 0, 0}, 4}, {15, {2, 0, 0}, 8}, {30, {3, 0, 0}, 2}};
        c.rotationKeys = {{0, {0, 0, 0, 1}, 16}, {30, {0, 0, 0.7071068f, 0.7071068f}, 4}};
        // No mode is given for the scale keys; they are expected to read back with mode 4.
        c.scaleKeys = {{0, {1, 1, 1}}, {30, {2, 2, 2}}};
        ClipPropertyKeyDesc tint0{0, 4, PropertyTypeMask(6), {VectorValue({0, 0, 0, 1})}};
        ClipPropertyKeyDesc tint1{30, 4, PropertyTypeMask(6), {VectorValue({1, 1, 1, 1})}};
        c.propertyTracks = {{S("Tint"), {tint0, tint1}}};
        root.children.push_back(path);

        FolderChildDesc trot = TagChild('i');
        trot.clip.id = 51;
        trot.clip.name = S("HorseTrot");
        trot.clip.frameRate = 24;
        trot.clip.frameCount = 48;
        // The different frame rate makes the time conversion visible: frame 48 at 24 frames a
        // second is 2000 ms, where 30 would give 1600.
        trot.clip.positionKeys = {{0, {0, 0, 2}, 4}, {48, {0, 0, 10}, 4}};
        root.children.push_back(trot);

        FolderChildDesc dust = TagChild('s');
        dust.particle.id = 80;
        dust.particle.name = S("Dust");
        ParticleEmitterDesc emitter;
        emitter.keys.resize(3);
        emitter.technique.values = {IntValue(0, S("particle_add"))};
        ParticlePassDesc pass;
        pass.parameters.values = {FloatValue(0.5f, S("alpha"))};
        pass.textures.values = {IntValue(0, S("smoke.dds"))};
        pass.blend.values = {IntValue(0, S("Additive"))};
        pass.doubleFace.values = {FloatValue(1.0f)};
        emitter.passes = {pass};
        for (uint8_t letter : {'g', 'w', 'f', 'm', 'b', 'x'}) {
            ParticleForceDesc force;
            force.letter = letter;
            emitter.forces.push_back(force);
        }
        ParticleEmitterDesc sphere;
        sphere.shape = 's';
        // An emitter without a shape still counts, so the template must report three emitters.
        ParticleEmitterDesc shapeless;
        shapeless.shape = '-';
        dust.particle.emitters = {emitter, sphere, shapeless};
        root.children.push_back(dust);

        FolderRecordDesc deep;
        deep.id = 12;
        deep.name = S("Deep");
        deep.children = {EntityChild(1, 104, S("Lamp"))};
        // Props must be complete before FolderChild copies it into the root's children; a child
        // added to props after that would not reach the file.
        FolderRecordDesc props;
        props.id = 11;
        props.name = S("Props");
        props.children = {EntityChild(1, 103, S("Barrel")), FolderChild(deep)};
        root.children.push_back(FolderChild(props));
        root.children.push_back(TagChild('x'));

        // A second root record, with a group in place of a folder. Its members come from all three
        // folders of the first record, so they can be resolved only across the whole scene. Its
        // scene name, main, is the one the scene ends with, in place of intro.
        RootRecordDesc everyone;
        everyone.sceneName = S("main");
        everyone.tag = 'g';
        everyone.group = {71, S("Everyone"), {100, 102, 103, 104}};
        level.roots = {FolderRoot(S("intro"), root), everyone};
    }
};

// Finds an entity by name without regard to case, so CART finds Cart. It returns null when there
// is no such entity.
Entity* Named(LevelScene& scene, const char* name) {
    return scene.entities.FindByName(PooledString(name));
}

} // namespace

TEST(LevelFile, ReadsEverySectionTagAndValueType) {
    FullLevel file;
    std::vector<uint8_t> bytes = file.Bytes();
    auto stream = LevelFile::StreamOf(bytes, bytes.size());
    OwningScene scene;
    ASSERT_TRUE(scene.Load(*stream));
    // Ending exactly at the last byte shows that each unknown tag and each value type took its
    // proper length. A reader that lost its place could still fill some of the tables.
    EXPECT_EQ(stream->Tell(), stream->GetSize());
    EXPECT_EQ(LevelScene::GetCurrent(), &scene);

    EXPECT_STREQ(scene.sceneName.c_str(), "main");
    // Four type records were written; the one with the unknown tag leaves no entry.
    ASSERT_EQ(scene.types.size(), 3u);
    EXPECT_STREQ(scene.types[1]->name->c_str(), "Chest");
    EXPECT_TRUE(scene.types[1]->flag);
    // A folder is registered once its subtree is read: the innermost first.
    ASSERT_EQ(scene.folders.GetCount(), 3u);
    EXPECT_STREQ(scene.folders[0]->GetName()->c_str(), "Deep");
    EXPECT_STREQ(scene.folders[2]->GetName()->c_str(), "Root");
    ASSERT_EQ(scene.entities.GetCount(), 5u);
    const char* order[5] = {"Cart", "Horse", "Rock", "Barrel", "Lamp"};
    // Entities are listed in the order their records are read, through the sub-folders: Barrel and
    // Lamp follow the root's own three because Props comes after them in the file.
    for (uint32_t i = 0; i < 5; ++i) EXPECT_STREQ(scene.entities[i]->GetName()->c_str(), order[i]);
    EXPECT_EQ(scene.groups.GetCount(), 2u);
    EXPECT_EQ(scene.clips.GetCount(), 2u);
    EXPECT_EQ(scene.movies.GetCount(), 1u);
    ASSERT_EQ(scene.particleTemplates.GetCount(), 1u);
    EXPECT_EQ(scene.particleTemplates.FindById(80)->GetEmitterCount(), 3u);
    EXPECT_EQ(scene.particleTemplates.FindByName(PooledString("dust"))->GetId(), 80);

    // The folder lists what it holds; clips, movies and templates are in the scene's tables only.
    LevelFolder* root = scene.folders.FindById(10);
    // Cart, Horse and Rock only: a folder lists its direct entities, while the scene's table has
    // those of every folder, five in all.
    EXPECT_EQ(root->entities.size(), 3u);
    EXPECT_EQ(root->groups.size(), 1u);
    ASSERT_EQ(root->folders.size(), 1u);
    EXPECT_EQ(root->folders[0]->folders.size(), 1u);
    EXPECT_EQ(root->folders[0]->folders[0]->entities[0]->GetId(), 104);

    Entity* cart = Named(scene, "CART");
    ASSERT_NE(cart, nullptr);
    EXPECT_STREQ(cart->GetTypeName()->c_str(), "Chest");
    EXPECT_EQ(cart->GetPropertyCount(), 10u);
    EXPECT_NE(cart->FindProperty("Empty"), nullptr); // a count of 0 reads no values
    EXPECT_EQ(cart->FindProperty("Parts")->GetObject(0), nullptr);
    EXPECT_STREQ(cart->FindProperty("Parts")->GetObject(1)->GetTypeName()->c_str(), "deco");
    // Before the loading passes the binding has the clip's id and the frames of the entity's
    // record. The pointer to the clip is checked in the test of the passes.
    EXPECT_EQ(cart->GetClipBinding()->pendingClipId, 50);
    EXPECT_EQ(cart->GetClipBinding()->endFrame, 7u);
    EXPECT_EQ(scene.entities.FindById(900), nullptr); // embedded objects are not listed

    LevelClip* clip = scene.clips.FindById(50);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->durationMs, 1000u);
    ASSERT_EQ(clip->positionTrack.keys.size(), 3u);
    EXPECT_EQ(clip->positionTrack.keys[1].timeMs, 500u);
    EXPECT_EQ(clip->positionTrack.keys[1].mode, 8u);
    EXPECT_EQ(clip->rotationTrack.keys[0].mode, 16u);
    EXPECT_EQ(clip->scaleTrack.keys[1].value.x, 2.0f);
    EXPECT_EQ(clip->scaleTrack.keys[1].mode, 4u);
    EXPECT_NE(clip->FindPropertyTrack(ObjectPath("tint")), nullptr);
    EXPECT_EQ(scene.clips.FindById(51)->positionTrack.keys[1].timeMs, 2000u);
}

// Compares the table's lookups with a plain scan at each stage of the indexes' life: first use, an
// addition while they exist, a rebuild after they are dropped, and the loading passes. Duplicate
// ids and names are what could make an index and a scan disagree.
TEST(LevelFile, LookupsByIdAndNameAgreeBeforeAndAfterTheIndexIsBuilt) {
    FullLevel file;
    // A sixth entity reuses Rock's name and a seventh Horse's id: the later one wins both ways.
    FolderRecordDesc& root = file.level.roots[0].folder;
    // These follow the whole folder tree, so they take the places 5 and 6 in the table. Afterwards
    // id 101 finds Pony and no longer Horse, although the name Horse still finds Horse.
    root.children.push_back(EntityChild(1, 105, file.S("rock")));
    root.children.push_back(EntityChild(1, 101, file.S("Pony")));
    OwningScene scene;
    ASSERT_TRUE(file.LoadInto(scene));
    EntityTable<Entity>& table = scene.entities;
    ASSERT_EQ(table.GetCount(), 7u);

    // For each entity, the inner loop runs to the end and keeps the last match by id and by name;
    // that is what the table must return. Id 0, an unused id, the empty name and an unknown name
    // must all find nothing.
    auto check = [&](const char* when) {
        for (uint32_t i = 0; i < table.GetCount(); ++i) {
            Entity* e = table[i];
            Entity* lastWithId = nullptr;
            Entity* lastWithName = nullptr;
            for (uint32_t j = 0; j < table.GetCount(); ++j) {
                if (table[j]->GetId() == e->GetId()) lastWithId = table[j];
                if (*table[j]->GetName() == *e->GetName()) lastWithName = table[j];
            }
            EXPECT_EQ(table.FindById(uint32_t(e->GetId())), lastWithId) << when << " " << i;
            EXPECT_EQ(table.FindByName(*e->GetName()), lastWithName) << when << " " << i;
        }
        EXPECT_EQ(table.FindById(0), nullptr) << when;
        EXPECT_EQ(table.FindById(12345), nullptr) << when;
        EXPECT_EQ(table.FindByName(PooledString()), nullptr) << when;
        EXPECT_EQ(table.FindByName(PooledString("nobody")), nullptr) << when;
    };
    check("first lookups");
    // Added while the indexes exist: entered at once.
    Entity late;
    // Late shares its id with Horse and Pony and its name with Cart, so both indexes must replace
    // an existing entry at once. An index that kept its first entry would still return Pony and
    // Cart.
    late.SetId(101);
    PooledString lateName("Cart");
    late.SetName(&lateName);
    table.Add(&late);
    check("after an addition");
    // Late lives on the stack, while the scene deletes whatever its table holds when it goes. It
    // must leave the table before the test ends. Dropping the indexes next makes the following
    // check start without them.
    table.Remove(&late);
    table.FreeIndexes();
    check("after the indexes were dropped");
    scene.InitAllObjects();
    scene.FinishAllObjects(); // drops the indexes again
    check("after the loading passes");

    // Small tables scan from the last element: the clip table (2) and the movie table (1).
    EXPECT_EQ(scene.clips.FindByName(PooledString("horsetrot"))->GetId(), 51);
    EXPECT_EQ(scene.movies.FindById(60)->GetCount(), 3u);
}

// Checks what each pass leaves behind. InitAllObjects turns the ids of links, groups, movies and
// clip bindings into pointers, and FinishAllObjects then marks the entities initialised and
// applies clip states.
TEST(LevelFile, LoadingPassesResolveLinksGroupsAndMovies) {
    FullLevel file;
    OwningScene scene;
    ASSERT_TRUE(file.LoadInto(scene));
    scene.InitAllObjects();
    Entity* cart = Named(scene, "Cart");
    Entity* horse = Named(scene, "Horse");
    for (Entity* e : scene.entities) EXPECT_TRUE(e->GetFlags() & Entity::FlagPropertiesLoaded);

    LevelGroup* riders = scene.groups.FindById(70);
    ASSERT_EQ(riders->members.size(), 3u);
    EXPECT_EQ(riders->members[0], cart);
    EXPECT_EQ(riders->members[1], horse);
    EXPECT_EQ(riders->members[2], nullptr);
    // The ids are dropped once the pointers stand in their place.
    EXPECT_TRUE(riders->memberIds.empty());
    EXPECT_EQ(scene.groups.FindByName(PooledString("Everyone"))->members.size(), 4u);

    LevelMovie* ride = scene.movies.FindById(60);
    EXPECT_EQ(ride->GetObject(0), cart);
    EXPECT_EQ(ride->GetClip(1), scene.clips.FindById(51));
    EXPECT_EQ(ride->GetObject(2), nullptr);
    // The missing entity 999 leaves this pair's clip intact.
    EXPECT_EQ(ride->GetClip(2), scene.clips.FindById(50));

    // The clip bound by id replaces the record's frames with the whole clip.
    ASSERT_NE(cart->GetClipBinding(), nullptr);
    EXPECT_EQ(cart->GetClipBinding()->clip, scene.clips.FindById(50));
    EXPECT_EQ(cart->GetClipBinding()->startFrame, 0u);
    EXPECT_EQ(cart->GetClipBinding()->endFrame, 30u);
    // Horse's record names its parent only by the id 100.
    EXPECT_EQ(horse->GetParentLink()->parent, cart);

    scene.FinishAllObjects();
    for (Entity* e : scene.entities) EXPECT_TRUE(e->GetFlags() & Entity::FlagInitialised);
    // Finishing applies the clip's first state.
    EXPECT_EQ(cart->GetPosition()->x, 1.0f);
    EXPECT_EQ(cart->GetClipBinding()->timeMs, 0u);
}

TEST(LevelFile, EdgeCasesOfTheLayout) {
    // No root count: one root record all the same. A movie of 3 pairs in a folder whose count
    // says 2 reads 5 children. The type record id 500 raises the id counter; entity and group
    // ids do not.
    LevelFile file;
    // The counter belongs to the process and earlier tests may have moved it, so the ids here are
    // taken relative to its present value. The type id base + 500 must leave the next id at base +
    // 501. Had the entity id base + 900 counted as well, it would be base + 901.
    const uint32_t base = Entity::NextUniqueObjectId();
    file.level.types = {{int32_t(base + 500), file.S("deco"), 0}};
    FolderRecordDesc folder;
    folder.id = 1;
    FolderChildDesc movie = TagChild('m');
    movie.movie = {2, file.S("m"), {{7, 0}, {8, 0}, {9, 0}}};
    folder.children = {movie, EntityChild(int32_t(base + 500), int32_t(base + 900), file.S("a")),
                       EntityChild(int32_t(base + 500), 8, file.S("b")), TagChild('x'),
                       EntityChild(int32_t(base + 500), 9, file.S("c"))};
    // The count written in the file is 2, and the movie's 3 pairs add to it, which gives the 5
    // children listed. With 2 alone the reader would stop after entity a, leaving one entity and
    // unread bytes where the test expects three and the end of the stream.
    folder.childCount = 2;
    file.level.roots = {FolderRoot(file.S("solo"), folder)};
    std::vector<uint8_t> bytes = file.Bytes();
    auto stream = LevelFile::StreamOf(bytes, bytes.size());
    OwningScene scene;
    ASSERT_TRUE(scene.Load(*stream));
    EXPECT_EQ(stream->Tell(), stream->GetSize());
    EXPECT_EQ(scene.entities.GetCount(), 3u);
    EXPECT_STREQ(scene.sceneName.c_str(), "solo");
    EXPECT_EQ(Entity::NextUniqueObjectId(), base + 501);

    // A root record with another tag ends at its tag.
    LevelFile empty;
    RootRecordDesc none;
    none.tag = 'n';
    empty.level.roots = {none, none, none};
    OwningScene emptyScene;
    EXPECT_TRUE(empty.LoadInto(emptyScene));
    EXPECT_EQ(emptyScene.folders.GetCount(), 0u);

    // A group whose name is the empty string keeps an empty name.
    LevelFile unnamed;
    RootRecordDesc group;
    group.tag = 'g';
    group.group = {5, 0, {}};
    unnamed.level.roots = {group};
    OwningScene groupScene;
    ASSERT_TRUE(unnamed.LoadInto(groupScene));
    EXPECT_TRUE(groupScene.groups[0]->name.IsEmpty());
}

TEST(LevelFile, ObjectValuesWithAnotherTagAreNullAndTheLevelReadsOn) {
    // The tag byte is all such a value holds: the properties after it and the entities after
    // its entity load.
    LevelFile file;
    file.level.types = {{1, file.S("deco"), 0}};
    FolderChildDesc cart = EntityChild(1, 10, file.S("Cart"));
    PropertyValueDesc other;
    other.label = file.S("front");
    other.tag = 'x';
    // Speed comes after the odd value in the same entity, and Horse and Barn come after the
    // entity. If more than the tag byte were taken for that value, these would be misread or the
    // load would fail.
    cart.entity.properties = {Property(file.S("Parts"), 4, {other}, true),
                              Property(file.S("Speed"), 2, {IntValue(7)}, true)};
    FolderRecordDesc folder;
    folder.children = {cart, EntityChild(1, 11, file.S("Horse")),
                       EntityChild(1, 12, file.S("Barn"))};
    file.level.roots = {FolderRoot(0, folder)};
    OwningScene scene;
    ASSERT_TRUE(file.LoadInto(scene));
    ASSERT_EQ(scene.entities.GetCount(), 3u);
    Entity* loaded = scene.entities.FindByName(PooledString("Cart"));
    ASSERT_NE(loaded, nullptr);
    // The property itself survives with a null object as its value, so a caller that has found it
    // must still check what GetObject returns.
    ASSERT_NE(loaded->FindProperty("Parts"), nullptr);
    EXPECT_EQ(loaded->FindProperty("Parts")->GetObject(0), nullptr);
    int32_t speed = 0;
    EXPECT_TRUE(loaded->GetIntProperty(PooledString("Speed"), speed));
    EXPECT_EQ(speed, 7);
    EXPECT_NE(scene.entities.FindByName(PooledString("Barn")), nullptr);
}

namespace {

// Loads its entities as SlowEntity, so that each entity moves the clock by a known amount in each
// pass.
class SlowScene : public OwningScene {
public:
    Entity* CreateObject(const LevelTypeDesc* type) override { return new SlowEntity(type); }
};

} // namespace

TEST(LevelFile, LoadingPassesAreSlicedByTheBudget) {
    TestClock clock;
    // SlowEntity uses this pointer without a check in both passes, so it must be set before the
    // first step runs.
    SlowEntity::clock = &clock;
    LevelFile file;
    file.level.types = {{1, file.S("deco"), 0}};
    FolderRecordDesc folder;
    for (int i = 0; i < 5; ++i) folder.children.push_back(EntityChild(1, 10 + i, file.S("e")));
    file.level.roots = {FolderRoot(0, folder)};

    SlowScene scene;
    ASSERT_TRUE(file.LoadInto(scene));
    // 30 ms a slice: the clock passes the budget after the second entity of 20 ms.
    uint32_t cursor = 0;
    // The cursor carries the position from one slice to the next. The time is looked at after an
    // entity is done: 20 ms is within the 30, 40 ms is past it, so the step returns false with two
    // handled. The next slice does two more, and the third has just the fifth entity left and
    // returns true.
    EXPECT_FALSE(scene.InitObjectsStep(cursor, 30));
    EXPECT_EQ(cursor, 2u);
    EXPECT_FALSE(scene.InitObjectsStep(cursor, 30));
    EXPECT_EQ(cursor, 4u);
    EXPECT_TRUE(scene.InitObjectsStep(cursor, 30));
    EXPECT_EQ(cursor, 5u);
    // A call with the cursor already at the end does nothing more and reports completion again.
    EXPECT_TRUE(scene.InitObjectsStep(cursor, 30));
    // Budget 0: the whole pass in one call.
    cursor = 0;
    // Five entities take 100 ms of the clock, yet nothing interrupts the pass: 0 means no limit,
    // not no time.
    EXPECT_TRUE(scene.FinishObjectsStep(cursor, 0));
    EXPECT_EQ(cursor, 5u);
    // A budget shorter than one entity still handles one entity per slice.
    SlowScene other;
    ASSERT_TRUE(file.LoadInto(other));
    cursor = 0;
    // Without this rule a slow entity would stop the pass from ever moving forward. The first
    // entity takes 20 ms against a budget of 1, and the cursor still advances to 1.
    EXPECT_FALSE(other.InitObjectsStep(cursor, 1));
    EXPECT_EQ(cursor, 1u);
    // The clock is local to this test, so the static pointer must not outlive it.
    SlowEntity::clock = nullptr;
}

// Changes entities in one scene, saves, destroys that scene and restores into a second one loaded
// from the same bytes. The table is declared outside the inner block because it must outlive the
// first scene.
TEST(LevelFile, EntityStatesSaveAndRestoreByName) {
    FullLevel file;
    std::vector<uint8_t> bytes = file.Bytes();
    KeyValueTable saved;
    {
        OwningScene scene;
        ASSERT_TRUE(scene.Load(*LevelFile::StreamOf(bytes, bytes.size())));
        scene.InitAllObjects();
        scene.FinishAllObjects();
        Entity* rock = Named(scene, "Rock");
        // The rotation is of unit length, as 0.6 squared plus 0.8 squared is 1.
        rock->SetTransform(Vec3{4, 5, 6}, Quat{0, 0, 0.6f, 0.8f}, Vec3{1, 1, 1});
        rock->SetEnabled(false);
        Named(scene, "Lamp")->SetHidden(true);
        scene.SaveEntityStates(saved);
    }
    EXPECT_EQ(saved.GetValue(PooledString("entityCount")).number, 5);
    const KeyValue& states = saved.GetValue(PooledString("entities"));
    ASSERT_EQ(states.type, KeyValue::TypeTable);
    EXPECT_EQ(states.nested->GetEntryCount(), 5u);

    OwningScene scene;
    ASSERT_TRUE(scene.Load(*LevelFile::StreamOf(bytes, bytes.size())));
    scene.InitAllObjects();
    scene.FinishAllObjects();
    scene.LoadEntityStates(saved);
    Entity* rock = Named(scene, "Rock");
    EXPECT_EQ(rock->GetPosition()->y, 5.0f);
    EXPECT_EQ(rock->GetRotation()->z, 0.6f);
    EXPECT_FALSE(rock->IsEnabled());
    // Rock was disabled and not hidden, and Lamp hidden, so these checks show that the two states
    // are restored separately.
    EXPECT_TRUE(rock->GetFlags() & Entity::FlagHidden ? false : true);
    EXPECT_TRUE(Named(scene, "Lamp")->GetFlags() & Entity::FlagHidden);
    // Restoring the states leaves the parent link made by the loading passes in place.
    EXPECT_EQ(Named(scene, "Horse")->GetParentLink()->parent, Named(scene, "Cart"));
}

TEST(LevelFile, EntityStatesOfEmptyLevelsAndDuplicateNames) {
    LevelFile file;
    file.level.roots = {FolderRoot(0, {})};
    OwningScene empty;
    ASSERT_TRUE(file.LoadInto(empty));
    KeyValueTable table;
    empty.SaveEntityStates(table);
    // An empty level still saves its count, as the integer 0, but no entities table. A reader of
    // the saved data must expect that entry to be missing.
    EXPECT_EQ(table.GetValue(PooledString("entityCount")).type, KeyValue::TypeInteger);
    EXPECT_EQ(table.GetValue(PooledString("entityCount")).number, 0);
    EXPECT_EQ(table.GetValue(PooledString("entities")).type, KeyValue::TypeNone);
    empty.LoadEntityStates(table); // restores nothing

    LevelFile twins;
    twins.level.types = {{1, twins.S("deco"), 0}};
    FolderRecordDesc folder;
    // The names differ only in case, which makes them the same name to the lookups. The states are
    // saved by name, so the two entities share one entry and the save logs it.
    folder.children = {EntityChild(1, 1, twins.S("Twin")), EntityChild(1, 2, twins.S("twin"))};
    folder.children[1].entity.position[0] = 9.0f;
    twins.level.roots = {FolderRoot(0, folder)};
    OwningScene scene;
    ASSERT_TRUE(twins.LoadInto(scene));
    AndroidLogClearCapture();
    KeyValueTable states;
    scene.SaveEntityStates(states);
    EXPECT_TRUE(AndroidLogContains("KESTRIN", "two entities named"));
    const KeyValue& nested = states.GetValue(PooledString("entities"));
    ASSERT_EQ(nested.nested->GetEntryCount(), 1u);

    // Names without an entity are skipped; a missing or mistyped count restores nothing.
    KeyValueTable wrong;
    KeyValue text(KeyValue::TypeString);
    wrong.SetValue(PooledString("entityCount"), text);
    scene.LoadEntityStates(wrong);
    scene.entities[0]->SetTransform(Vec3{}, Quat{}, Vec3{1, 1, 1});
    scene.LoadEntityStates(states);
    // The name finds the later twin, and the entry must be that twin's state too. Had it been the
    // first twin's, x would come back as 0 here and not as 9.
    EXPECT_EQ(scene.entities[1]->GetPosition()->x, 9.0f);
}

// A path is either an entity's name or an entity, a property and a value's label, as in
// Cart/Parts/front. A path that stops at the property, starts with a slash, is empty or has a part
// that matches nothing gives null. No loading pass is needed first.
TEST(LevelFile, FindObjectByPath) {
    FullLevel file;
    OwningScene scene;
    ASSERT_TRUE(file.LoadInto(scene));
    Entity* cart = Named(scene, "Cart");
    Entity* wheel = cart->FindProperty("Parts")->GetObject(1);
    EXPECT_EQ(scene.FindObjectByPath(ObjectPath("cart")), cart);
    EXPECT_EQ(scene.FindObjectByPath(ObjectPath("Cart/Parts/front")), wheel);
    EXPECT_EQ(scene.FindObjectByPath(ObjectPath("Cart/Parts")), nullptr);
    EXPECT_EQ(scene.FindObjectByPath(ObjectPath("/Cart")), nullptr);
    EXPECT_EQ(scene.FindObjectByPath(ObjectPath("")), nullptr);
    EXPECT_EQ(scene.FindObjectByPath(ObjectPath("Wagon/Parts/front")), nullptr);
    EXPECT_EQ(scene.FindObjectByPath(ObjectPath("Cart/Parts/back")), nullptr);
}

TEST(LevelFile, SecondLoadIsRefusedAndTheCurrentSceneGoesWithItsScene) {
    FullLevel file;
    {
        OwningScene scene;
        ASSERT_TRUE(file.LoadInto(scene));
        AndroidLogClearCapture();
        // The refusal comes without touching what is loaded: the five entities must still be
        // there, neither doubled nor removed.
        EXPECT_FALSE(file.LoadInto(scene));
        EXPECT_TRUE(AndroidLogContains("KESTRIN", "refused"));
        EXPECT_EQ(scene.entities.GetCount(), 5u);
    }
    EXPECT_EQ(LevelScene::GetCurrent(), nullptr);
}

TEST(LevelFile, EveryTruncationFailsCleanly) {
    FullLevel file;
    std::vector<uint8_t> bytes = file.Bytes();
    // Tries every length from 0 to one byte short of the file. The file ends with the last member
    // id of a group, so even one missing byte cuts a field. Each length needs a new scene, which
    // also deletes the objects that a partial load left in its tables.
    for (size_t length = 0; length < bytes.size(); ++length) {
        OwningScene scene;
        AndroidLogClearCapture();
        EXPECT_FALSE(scene.Load(*LevelFile::StreamOf(bytes, length))) << length;
        EXPECT_TRUE(AndroidLogContains("KESTRIN", "damaged level file")) << length;
    }
}

namespace {

// A level of one root folder that holds just child.
void OneChildRoot(LevelFile& f, const FolderChildDesc& child) {
    FolderRecordDesc folder;
    folder.children = {child};
    f.level.roots = {FolderRoot(0, folder)};
}

// One particle template of one default emitter in the root folder.
void OneEmitterRoot(LevelFile& f) {
    FolderChildDesc dust = TagChild('s');
    dust.particle.emitters.resize(1);
    OneChildRoot(f, dust);
}

// Returns true when the load fails. The log line is checked inside, so a load that fails for
// another reason than the expected one is reported here even though the result is true. The
// capture is cleared first so that an earlier case's line cannot match.
bool LoadFails(const std::vector<uint8_t>& bytes, const char* logged) {
    OwningScene scene;
    AndroidLogClearCapture();
    bool ok = scene.Load(*LevelFile::StreamOf(bytes, bytes.size()));
    EXPECT_TRUE(AndroidLogContains("KESTRIN", logged)) << logged;
    return !ok;
}

} // namespace

TEST(LevelFile, LyingAndHostileLevelsFailWithALogLine) {
    // Each case builds a level whose last record holds the field to falsify and overwrites the
    // field's 4 bytes, found by their distance from the end of the file (or from its start).
    struct Case {
        // An offset of 0 means that nothing is overwritten, since make already builds a level that
        // must fail; value is then unused. Otherwise the 4 bytes of value replace those at offset,
        // so a change to the length of a record moves the places these numbers point to.
        const char* what;
        uint32_t value;
        long offset; // from the end when negative
        const char* logged;
        void (*make)(LevelFile&);
    };
    // The distances include the field itself. For -15 it is the name index 4, the tag 1 and a
    // folder record of 10 without children, which ends in its 16-bit child count. For -89 it is
    // the key count 4 and the 85 bytes that follow: 4 + 2 + 8 + 5 + 1 + 61 + 4.
    const Case cases[] = {
        // The type id comes before the 58 bytes of an entity record without properties.
        {"an entity of a type id without a type record", 77, -62, "no type record",
         [](LevelFile& f) {
             f.level.types = {{1, f.S("deco"), 0}};
             OneChildRoot(f, EntityChild(1, 5, 0));
         }},
        {"an embedded object of a type id without a type record", 77, 0, "no type record",
         [](LevelFile& f) {
             f.level.types = {{1, f.S("deco"), 0}};
             FolderChildDesc child = EntityChild(1, 5, 0);
             PropertyValueDesc object;
             // Type 1 is the only record, so the object's own type id has none while the entity
             // that holds it is valid. The failure must therefore come from the embedded object.
             object.typeId = 2;
             object.object = std::make_shared<EntityRecordDesc>();
             child.entity.properties = {Property(f.S("Part"), 4, {object}, true)};
             OneChildRoot(f, child);
         }},
        // The root record's name index, before its tag and an empty folder record.
        {"a string index past the table", 1000, -15, "outside the string table",
         [](LevelFile& f) { f.level.roots = {FolderRoot(f.S("x"), {})}; }},
        {"a negative string index", 0xFFFFFFFF, -15, "outside the string table",
         [](LevelFile& f) { f.level.roots = {FolderRoot(f.S("x"), {})}; }},
        {"a clip with frame rate 0", 0, 0, "frame rate of 0",
         [](LevelFile& f) {
             FolderChildDesc clip = TagChild('i');
             clip.clip.frameRate = 0;
             OneChildRoot(f, clip);
         }},
        {"a string count past the data", 0x7FFFFFFF, 4, "ends early",
         [](LevelFile& f) { f.level.roots = {FolderRoot(0, {})}; }},
        {"a key count past the data", 0x10000000, -16, "ends early",
         [](LevelFile& f) { OneChildRoot(f, TagChild('i')); }},
        {"a group member count past the data", 0x40000000, -4, "ends early",
         [](LevelFile& f) { OneChildRoot(f, TagChild('g')); }},
        {"a movie pair count past the data", 0x40000000, -4, "ends early",
         [](LevelFile& f) { OneChildRoot(f, TagChild('m')); }},
        // After the key count: technique block 4, pass count 2, fades 8, auxiliaries 5, the
        // shape letter and its 61 bytes, the force count 4.
        {"a particle key count past the data", 0x20000000, -89, "ends early", OneEmitterRoot},
        {"a particle force count past the data", 0x20000000, -4, "ends early", OneEmitterRoot},
    };
    for (const Case& c : cases) {
        LevelFile file;
        c.make(file);
        std::vector<uint8_t> bytes = file.Bytes();
        if (c.offset != 0) {
            // An offset of -62 in a file of 200 bytes gives 138; a positive one is used as it
            // stands.
            const size_t at = c.offset > 0 ? size_t(c.offset) : bytes.size() - size_t(-c.offset);
            // Copied byte by byte because the field may lie at any address in the file, aligned or
            // not.
            std::memcpy(&bytes[at], &c.value, 4);
        }
        EXPECT_TRUE(LoadFails(bytes, c.logged)) << c.what;
    }
}

TEST(LevelFile, DeepNestingAndWrappingChildCountsFail) {
    // Folders nested past the bound.
    LevelFile deep;
    FolderRecordDesc inner;
    // Each turn wraps the folder built so far in a new one, so the innermost is made first. The
    // start folder and MaxDepth + 5 wraps make MaxDepth + 6 levels.
    for (int i = 0; i < LevelFolder::MaxDepth + 5; ++i) {
        FolderRecordDesc outer;
        outer.children = {FolderChild(inner)};
        inner = outer;
    }
    deep.level.roots = {FolderRoot(0, inner)};
    EXPECT_TRUE(LoadFails(deep.Bytes(), "nested deeper"));

    // Nesting within the bound reads.
    LevelFile fine;
    FolderRecordDesc shallow;
    // The start folder and MaxDepth - 2 wraps give MaxDepth - 1 folders, the number the scene must
    // then hold.
    for (int i = 0; i < LevelFolder::MaxDepth - 2; ++i) {
        FolderRecordDesc outer;
        outer.children = {FolderChild(shallow)};
        shallow = outer;
    }
    fine.level.roots = {FolderRoot(0, shallow)};
    OwningScene scene;
    EXPECT_TRUE(fine.LoadInto(scene));
    EXPECT_EQ(scene.folders.GetCount(), uint32_t(LevelFolder::MaxDepth - 1));

    // A movie's pairs that take the 16-bit child count past 65535.
    LevelFile wraps;
    FolderRecordDesc folder;
    FolderChildDesc movie = TagChild('m');
    movie.movie.pairs.resize(10);
    folder.children = {movie};
    // 0xFFFA is 65530, and the movie's 10 pairs bring it to 65540. Kept in 16 bits that would wrap
    // to 4, and the reader would go on with a plausible but wrong count; the load has to fail
    // instead.
    folder.childCount = 0xFFFA;
    wraps.level.roots = {FolderRoot(0, folder)};
    EXPECT_TRUE(LoadFails(wraps.Bytes(), "passes 65535"));
}

// Five entities are more than the small tables that are simply scanned, and all of them have the
// id 0, which stands for no id. No lookup by id may return one, not even for 0. They also share
// one name, and the last of them must be found by it.
TEST(EntityTable, LargerTablesWithoutIdsFindNothingById) {
    LevelFile file;
    file.level.types = {{1, file.S("deco"), 0}};
    FolderRecordDesc folder;
    for (int i = 0; i < 5; ++i) folder.children.push_back(EntityChild(1, 0, file.S("n")));
    file.level.roots = {FolderRoot(0, folder)};
    OwningScene scene;
    ASSERT_TRUE(file.LoadInto(scene));
    for (uint32_t id : {0u, 1u, 5u, 0xFFFFFFFFu}) EXPECT_EQ(scene.entities.FindById(id), nullptr);
    EXPECT_EQ(scene.entities.FindByName(PooledString("N")), scene.entities[4]);
}
