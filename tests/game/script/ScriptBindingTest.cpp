/*
 * Checks how scripts reach entities: event properties compiled into handlers, script arguments
 * resolved to entities, folders or groups, and the functions that hide, move, turn and align them.
 * The fixture joins a level, filled by Make and Folder, to a host that has the game's script
 * functions registered. Tests run a line of script and then look at the entities' flags, positions
 * and rotations, or read a global back through Truthy. Since names resolve against the level's
 * scene, the entities and folders must be in place before the script that names them runs.
 */
#include "game/script/EntityScriptHooks.h"

#include "engine/core/Quat.h"
#include "game/level/GameScriptFunctions.h"
#include "game/script/LuaManager.h"
#include "game/script/ScriptArgs.h"
#include "platform/AndroidLog.h"
#include "tests/world/LevelFixture.h"
#include "world/Entity.h"
#include "world/LevelFolder.h"
#include "world/LevelGroup.h"
#include "world/World.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// An entity that records the order in which scripts hide entities.
class HideRecorder : public Entity {
public:
    // Records calls for showing as well as hiding, and records nothing until a test attaches a
    // vector.
    void SetHidden(bool hidden) override {
        if (order) order->push_back(this);
        Entity::SetHidden(hidden);
    }
    std::vector<Entity*>* order = nullptr;
};

// Pushes GetBoolArg's answer as a real boolean, because Lua's own test of truth would take 0 and
// 'x' as true.
int Truth(lua_State* state) {
    lua_pushboolean(state, GetBoolArg(state, 1));
    return 1;
}

class ScriptBindingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Entities keep pointers into the scene's string table, which every Install refills:
        // with room for every string it is refilled in place.
        level.scene.strings.reserve(1024);
        AndroidLogClearCapture();
        RegisterScriptFunctions(host);
        host.RegisterFunction("Truth", Truth);
    }

    PropertyRecordDesc Text(const char* name, const char* text) {
        PropertyRecordDesc property{'p', level.S(name), false, PropertyTypeMask(3), {}};
        PropertyValueDesc v;
        v.text = text;
        property.values.push_back(v);
        return property;
    }

    // Names go through level.S before Install, which refills the string table that the entity's
    // name points into. A test that takes the table past the 1024 strings reserved in SetUp would
    // make it reallocate and leave the names of earlier entities dangling.
    template <class T = Entity>
    T* Make(int32_t id, const char* name, std::vector<PropertyRecordDesc> properties = {}) {
        EntityRecordDesc record;
        record.id = id;
        record.name = name ? level.S(name) : 0;
        record.properties = std::move(properties);
        level.Install();
        bool read = false;
        T* object = level.ReadNew<T>(record, &read);
        EXPECT_TRUE(read);
        return object;
    }

    // The folder holds only a raw pointer to its name, so the fixture keeps each name on the heap,
    // where its address stays the same as the vector grows. The folder joins the scene's flat
    // list; a test nests it by adding it to a parent's folders as well. Ids count up from 9000,
    // clear of the entity ids used here.
    LevelFolder* Folder(const char* name) {
        names.push_back(std::make_unique<PooledString>(name));
        auto* folder = new LevelFolder();
        folder->name = names.back().get();
        folder->id = nextRecordId++;
        level.scene.folders.Add(folder);
        return folder;
    }

    bool Run(const std::string& text) { return host.RunChunk(text, "test"); }
    bool Truthy(const char* expression) {
        EXPECT_TRUE(Run(std::string("probe = ") + expression)) << expression;
        lua_getglobal(host.GetState(), "probe");
        const bool truth = lua_toboolean(host.GetState(), -1);
        lua_pop(host.GetState(), 1);
        return truth;
    }

    static bool Hidden(const Entity* entity) { return entity->GetFlags() & Entity::FlagHidden; }

    // Declared ahead of host and so destroyed after it: the level is still whole while the host
    // shuts down.
    BasicLevelFixture<World> level;
    LuaManager host;
    std::vector<std::unique_ptr<PooledString>> names;
    int32_t nextRecordId = 9000;
};

} // namespace

TEST_F(ScriptBindingTest, EventPropertiesBindHandlersByName) {
    ASSERT_TRUE(Run("function X1042_K() end"));
    Entity* owner = Make(1042, "owner",
                         {Text("oNeNtEr", "function X1042_A() Wait(100) end"),
                          Text("OnInteract", "function X1042_T() talks = (talks or 0) + 1 "
                                             "Hide(-1) Hide(-3) Wait(100) end"),
                          Text("OnKill", "function X1042_U() end"),
                          Text("OnTimer", ""),                    // the global exists already
                          Text("OnReport", "x = 1"),              // defines no handler
                          Text("OnHit", "function X1042_I( end"), // does not compile
                          Text("NotAnEvent", "function X1042_Z() end")});
    EntityScriptHooks hooks(&host);
    hooks.Bind(owner);
    // The four are OnEnter, matched whatever its case, OnInteract, OnKill and OnTimer, whose empty
    // text binds the X1042_K defined beforehand.
    EXPECT_EQ(hooks.GetHandlerCount(), 4u);
    for (int event : {0, 18, 19, 10}) EXPECT_NE(hooks.GetHandler(event), -1) << event;
    for (int event : {16, 8, 23}) EXPECT_EQ(hooks.GetHandler(event), -1) << event;
    // The sources are gone once compiled.
    for (const EntityProperty& property : *owner->GetProperties()) {
        // Holds for the event texts that failed to compile or defined no handler too; NotAnEvent
        // is passed over.
        if (EntityScriptHooks::FindEvent(property.GetName()->c_str()) >= 0) {
            EXPECT_TRUE(property.GetText(0)->empty()) << property.GetName()->c_str();
        }
    }
    // A minus sign cannot stand in a Lua name, so -5 becomes _5. The suffix does not use the whole
    // alphabet: with all 26 letters, event 31 would end in AF, and event 18, bound above as T,
    // would be S.
    EXPECT_EQ(EntityScriptHooks::HandlerName(-5, 0), "X_5_A");
    EXPECT_EQ(EntityScriptHooks::HandlerName(7, 31), "X7_AH");

    // A second fire while the handler waits starts nothing; an event without a handler neither.
    Entity* other = Make(77, "other");
    // The handler runs up to its Wait inside Fire, so talks and both Hide calls have taken effect
    // when Fire returns.
    EXPECT_EQ(hooks.Fire(18, other), LuaManager::Started);
    EXPECT_EQ(hooks.Fire(18, nullptr), LuaManager::AlreadyRunning);
    EXPECT_EQ(hooks.Fire(3), 0);
    EXPECT_TRUE(hooks.IsHandlerRunning(18));
    EXPECT_FALSE(hooks.IsHandlerRunning(0));
    EXPECT_TRUE(Truthy("talks == 1"));
    // -1 is the owner and -3 the entity that caused the event.
    EXPECT_TRUE(Hidden(owner));
    EXPECT_TRUE(Hidden(other));
    for (int step = 0; step < 3; ++step) host.UpdateThreads();
    EXPECT_FALSE(hooks.IsHandlerRunning(18));
    EXPECT_EQ(hooks.Fire(18), LuaManager::Started);

    // Inline scripts define and start their "Y" global each time they run.
    hooks.RunInlineScript("function Y50_30() inline = (inline or 0) + 1 end", owner, nullptr, 50,
                          30);
    hooks.RunInlineScript("function Y50_30() inline = (inline or 0) + 10 end", owner, nullptr, 50,
                          30);
    // 1 + 10: the second text replaced the function of the same name and ran; a rerun of the first
    // would give 2.
    EXPECT_TRUE(Truthy("inline == 11"));
    hooks.RunInlineScript("nothing = 1", owner, nullptr, 50, 31); // no Y50_31: starts nothing
    // Each call adds an entry, even with a repeated name or when nothing starts.
    EXPECT_EQ(hooks.GetInlineScripts().size(), 3u);
}

TEST_F(ScriptBindingTest, EntityReferencesAndArguments) {
    Entity* player = Make(1, "Player");
    level.scene.SetPlayer(player);
    Entity* byId = Make(2001, "numbered");
    Entity* top = Make(2002, "x");
    Entity* deep = Make(2003, "c");
    Entity* twin = Make(2004, "c"); // same name, outside the folders
    LevelFolder* a = Folder("a");
    LevelFolder* b = Folder("b");
    a->folders.push_back(b);
    b->entities.push_back(deep);
    level.scene.entities.Remove(twin);
    level.scene.entities.Add(twin);

    // Each row names the one entity that Hide must reach, or none. A fraction is cut off (2001.9
    // finds 2001), empty path parts and leading spaces are skipped, and a leading slash starts the
    // path at the top level. -1 and -3 find nothing because no this or other is set.
    const struct {
        const char* argument;
        Entity* hidden;
    } cases[] = {
        {"-2", player},         {"2001", byId},
        {"2001.9", byId},       {"'a//b/c'", deep},
        {"'a/b/c'", deep},      {"'/x'", top},
        {"'  /x'", top},        {"'/a/b/c'", deep},
        {"0", nullptr},         {"nil", nullptr},
        {"'missing'", nullptr}, {"'b/c'", deep}, // a folder found by name anywhere
        {"'/b/c'", nullptr},                     // b is no top folder
        {"-1", nullptr},        {"-3", nullptr},
        {"{}", nullptr},
    };
    for (const auto& c : cases) {
        // All five are shown again before each row and checked after it, so a row also fails when
        // it hides an entity too many.
        for (Entity* entity : {player, byId, top, deep, twin}) entity->SetHidden(false);
        ASSERT_TRUE(Run(std::string("Hide(") + c.argument + ")")) << c.argument;
        for (Entity* entity : {player, byId, top, deep, twin})
            EXPECT_EQ(Hidden(entity), entity == c.hidden) << c.argument;
    }

    // Booleans: true and numbers that are not 0, also as text; other texts are false.
    const struct {
        const char* argument;
        bool truth;
    } truths[] = {{"true", true},   {"1", true},  {"'1'", true},     {"2.5", true},
                  {"false", false}, {"0", false}, {"'true'", false}, {"nil", false},
                  {"'x'", false},   {"{}", false}};
    for (const auto& t : truths)
        EXPECT_EQ(Truthy((std::string("Truth(") + t.argument + ")").c_str()), t.truth)
            << t.argument;
}

TEST_F(ScriptBindingTest, TheThisAndOtherValuesNameTheirEntitiesWhileTheyLive) {
    Entity* owner = Make(2101, "owner");
    Entity* other = Make(2102, "other");
    host.SetThis(owner);
    host.SetOther(other);
    ASSERT_TRUE(Run("Hide(this) kept = other"));
    EXPECT_TRUE(Hidden(owner));
    EXPECT_FALSE(Hidden(other));
    ASSERT_TRUE(Run("Hide(kept)"));
    EXPECT_TRUE(Hidden(other));

    // A value kept past its entity's end resolves to nothing.
    other->SetHidden(false);
    // The object itself still exists, so its flag can be read afterwards; what ends is the link
    // from the kept script value to it.
    host.DropThreadsOf(other);
    ASSERT_TRUE(Run("Hide(kept)"));
    EXPECT_FALSE(Hidden(other));
    host.SetThis(nullptr);
    ASSERT_TRUE(Run("Hide(this)"));
}

TEST_F(ScriptBindingTest, FolderSwitchesGoBreadthFirst) {
    std::vector<Entity*> order;
    auto recorder = [&](int32_t id) {
        auto* entity = Make<HideRecorder>(id, nullptr);
        entity->order = &order;
        return entity;
    };
    Entity* m1 = recorder(3001);
    Entity* r1 = recorder(3002);
    Entity* a1 = recorder(3003);
    Entity* b1 = recorder(3004);
    Entity* c1 = recorder(3005);
    LevelFolder* root = Folder("root");
    LevelFolder* fa = Folder("fa");
    LevelFolder* fb = Folder("fb");
    LevelFolder* fc = Folder("fc");
    auto* group = new LevelGroup();
    group->name = PooledString("g1");
    group->id = 4001;
    group->members = {m1};
    level.scene.groups.Add(group);
    root->entities = {r1};
    root->groups = {group};
    root->folders = {fa, fb};
    fa->entities = {a1};
    fa->folders = {fc};
    fb->entities = {b1};
    fc->entities = {c1};
    ASSERT_TRUE(Run("Hide('root')"));
    // A folder's groups come before its own entities, and its subfolders after both. Going level
    // by level puts b1 ahead of c1; depth first would give a1, c1, b1.
    EXPECT_EQ(order, (std::vector<Entity*>{m1, r1, a1, b1, c1}));
    // A group by name or id: its members in order.
    order.clear();
    ASSERT_TRUE(Run("Show('g1') Enable(4001)"));
    // Two calls but one entry: Show goes through SetHidden, Enable does not.
    EXPECT_EQ(order, (std::vector<Entity*>{m1}));
    EXPECT_FALSE(Hidden(m1));
    EXPECT_TRUE(Hidden(c1));
}

TEST_F(ScriptBindingTest, MoveRotateAndAlignPlaceObjects) {
    Entity* box = Make(5001, "box");
    Entity* mark = Make(5002, "mark");
    ASSERT_TRUE(Run("Move('mark', 1, 2, 3) Move('box', 4, 5) Rotate('mark', 90)"));
    EXPECT_EQ(mark->GetPosition()->x, 1.0f);
    EXPECT_EQ(mark->GetPosition()->z, 3.0f);
    EXPECT_EQ(box->GetPosition()->x, 0.0f); // a missing coordinate moves nothing
    Quat yaw90;
    // Rotate takes degrees and the quaternion radians: 90 becomes about 1.5708.
    QuaternionFromEuler(yaw90, 0.0f, 0.0f, 90.0f * 0.017453292f);
    EXPECT_NEAR(mark->GetRotation()->z, yaw90.z, 1e-6f);
    EXPECT_NEAR(mark->GetRotation()->w, yaw90.w, 1e-6f);

    // With 'ROTATION' only the turn is copied, so x stays 0; the later call without it brings the
    // position over too.
    ASSERT_TRUE(Run("Align('box', 'mark', 'ROTATION')"));
    EXPECT_EQ(box->GetPosition()->x, 0.0f);
    EXPECT_NEAR(box->GetRotation()->z, yaw90.z, 1e-6f);
    ASSERT_TRUE(Run("Align('box', 'mark')"));
    EXPECT_EQ(box->GetPosition()->y, 2.0f);
    // Nothing to act on: nothing happens and nothing is raised.
    ASSERT_TRUE(Run("Move('nobody', 1, 1, 1) Rotate(nil, 'mark') Align('box') PlayAnim('box') "
                    "r = PlayClip('box') n = GetRand(5, 5)"));
    // A range from 5 to 5 leaves GetRand a single answer, so the check does not depend on chance.
    EXPECT_TRUE(Truthy("r == nil and n == 5"));
}
