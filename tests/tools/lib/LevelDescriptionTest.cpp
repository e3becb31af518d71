/*
 * Turns JSON level descriptions into level bytes and loads those bytes back through the engine's
 * own scene reader, so that writer and reader are checked against each other. One large
 * description serves two tests: the first compiles it in memory and follows its values into the
 * loaded scene, the other passes it through the command line tool. The remaining tests look at
 * refusals, where the message has to name the place of the mistake, and at script texts read from
 * files. The order within a check is compile, write, load, and only then look at objects.
 */
#include "tools/lib/LevelDescription.h"

#include "engine/core/FileStream.h"
#include "engine/core/MemoryStream.h"
#include "fx/particles/ParticleEffectPool.h"
#include "tests/support/TempDir.h"
#include "tests/world/LevelFileFixture.h"
#include "tools/lib/StreamWriter.h"
#include "world/Entity.h"
#include "world/LevelClip.h"
#include "world/LevelFolder.h"
#include "world/LevelGroup.h"
#include "world/LevelMovie.h"
#include "world/LevelScene.h"
#include "world/LevelTypeDesc.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>

namespace {

// Every section, child kind, property type, value form and interpolation mode.
const char* kDescription = R"json({
  "types": [{"id": 1, "name": "deco"}, {"id": 2, "name": "Chest", "flag": 1}],
  "nameLists": [{"name": "music", "entries": ["a", "b"]}],
  "roots": [
    {"scene": "intro", "folder": {"id": 10, "name": "Root", "children": [
      {"entity": {"type": 2, "id": 100, "name": "Cart", "position": [1, 2, 3],
                  "rotation": [0, 0, 0.6, 0.8], "scale": [2, 2, 2],
                  "clip": {"id": 50, "start": 0, "end": 30}, "properties": [
        {"name": "Speed", "type": "float", "keep": true, "values": [2.5, {"label": "max", "value": 9}]},
        {"name": "Mode", "type": "enum", "values": [[4, "Walk"], {"number": 5, "name": "Run"}]},
        {"name": "Count", "type": "int", "values": [12, -3]},
        {"name": "Script", "type": "text", "values": ["OnEnter()"]},
        {"name": "Parts", "type": "object", "values": [null,
          {"label": "front", "type": 1, "entity": {"id": 900, "name": "Wheel", "properties": [
            {"name": "Radius", "type": 0, "values": [0.5]}]}}]},
        {"name": "Links", "type": "labels", "values": [["Left", "Right"]]},
        {"name": "Tint", "type": "vector", "values": [[0, 0, 0, 1], {"values": [1, 1]}]},
        {"name": "Range", "type": "intpair", "values": [[-5, 5]]}]
}
},
      {"entity": {"type": 1, "id": 101, "name": "Horse", "parent": {"id": 100, "flags": 0}}},
      {"group": {"id": 70, "name": "Riders", "members": [100, 101]}},
      {"clip": {"id": 50, "name": "Path", "rate": 30, "frames": 30,
                "position": [[0, 0, 0, 0, "linear"], [10, 1, 0, 0, "curve"], [20, 2, 0, 0, "step"],
                             [25, 3, 0, 0, "hold"], [30, 4, 0, 0]],
                "rotation": [[0, 0, 0, 0, 1, "components"], [30, 0, 0, 1, 0, 4]],
                "scale": [[0, 1, 1, 1]],
                "tracks": [{"path": "Tint", "keys": [
                  {"frame": 0, "mode": "linear", "type": "vector", "values": [[0, 0, 0, 1]]},
                  {"frame": 30, "type": "vector", "values": [[1, 1, 1, 1]]}]}]}},
      {"particle": {"id": 80, "name": "Dust", "emitters": [{
        "keys": [{"color": 4294901760, "size": [2, 2], "spin": 1.0}],
        "technique": "particle_add",
        "passes": [{"parameters": {"alpha": 0.5}, "textures": ["smoke.dds"], "blend": "Additive",
                    "doubleFace": 1}],
        "shape": {"kind": "sphere", "cycle": 500, "window": [800, 200], "radius": 2},
        "forces": [{"kind": "gravity", "strength": -1}, {"kind": "wind", "strength": 2},
                   {"kind": "force"}, {"kind": "magnet", "offset": [1, 2, 3], "limit": 4},
                   {"kind": "brownian", "strength": [0.1, 0.2], "interval": [10, 20]}]},
        {"shape": {"kind": "none"}}]}},
      {"folder": {"id": 11, "name": "Props", "children": [
        {"entity": {"type": 1, "id": 102, "name": "Barrel"}}]}},
      {"movie": {"id": 60, "name": "Ride", "pairs": [[100, 50], [101, 50], [102, 50], [7, 7]]}}]
}
},
    {"scene": "main", "group": {"id": 71, "name": "Everyone", "members": [100, 101, 102]}}
  ]
})json";

// Runs both halves of the conversion: the JSON becomes a level description, which WriteLevel then
// serialises. No folder is passed for script files, so the descriptions given here hold their
// texts inline. An exception from either half passes through to the caller.
std::vector<uint8_t> Compile(const std::string& json) {
    StreamWriter out;
    WriteLevel(out, CompileLevelDescription(json));
    return out.Data();
}

// Gives the message of the refusal, or an empty string when the description compiles. An accepted
// description therefore fails the caller's search for a message. Only runtime_error is caught; an
// exception of another type ends the test as a failure.
std::string CompileError(const std::string& json) {
    try {
        Compile(json);
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "";
}

} // namespace

TEST(LevelDescription, CompilesEveryKindOfRecordIntoALevelThatLoads) {
    std::vector<uint8_t> bytes = Compile(kDescription);
    MemoryStream stream(bytes.data(), uint32_t(bytes.size()), PooledString("described"));
    OwningScene scene;
    ASSERT_TRUE(scene.Load(stream));
    // The reader has to stop exactly at the end. A field written with the wrong width could still
    // load, but would leave the position short of the size.
    EXPECT_EQ(stream.Tell(), stream.GetSize());
    // Both roots name a scene, "intro" and then "main"; the name of the later one is what remains
    // after loading.
    EXPECT_STREQ(scene.sceneName.c_str(), "main");
    EXPECT_EQ(scene.types.size(), 2u);
    // Entities 100, 101 and 102 count, the last from the nested folder. The wheel with id 900 is a
    // value of the cart's "Parts" property and is not among them.
    EXPECT_EQ(scene.entities.GetCount(), 3u);
    EXPECT_EQ(scene.folders.GetCount(), 2u);
    EXPECT_EQ(scene.groups.GetCount(), 2u);
    ASSERT_EQ(scene.movies.GetCount(), 1u);
    EXPECT_EQ(scene.movies[0]->GetCount(), 4u); // its pairs outnumber the other children
    // The second emitter gives nothing but a shape of kind "none", so this also covers an emitter
    // whose other parts are left out.
    EXPECT_EQ(scene.particleTemplates.FindById(80)->GetEmitterCount(), 2u);

    Entity* cart = scene.entities.FindById(100);
    ASSERT_NE(cart, nullptr);
    EXPECT_EQ(cart->GetPosition()->z, 3.0f);
    EXPECT_EQ(cart->GetRotation()->w, 0.8f);
    EXPECT_EQ(cart->GetScale().y, 2.0f);
    EXPECT_EQ(cart->GetPropertyCount(), 8u);
    float speed = 0;
    // Index 1 picks the second value, which is written as an object with a label; the first is the
    // bare number 2.5. Both forms have to end up in the same list, in order.
    EXPECT_TRUE(cart->GetFloatProperty("Speed", speed, 1));
    EXPECT_EQ(speed, 9.0f);
    EXPECT_STREQ(cart->FindProperty("Speed")->GetLabel(1)->c_str(), "max");
    PooledString mode;
    // An enum value reads back by its name. This one comes from the object form with "number" and
    // "name", while value 0 uses the short form [4, "Walk"].
    EXPECT_TRUE(cart->GetStringProperty("Mode", mode, 1));
    EXPECT_STREQ(mode.c_str(), "Run");
    int32_t count = 0;
    EXPECT_TRUE(cart->GetIntProperty("Count", count, 1));
    EXPECT_EQ(count, -3);
    EXPECT_EQ(*cart->FindProperty("Script")->GetText(0), "OnEnter()");
    // A null in the list is kept as an empty slot, so the wheel after it stays at index 1.
    EXPECT_EQ(cart->FindProperty("Parts")->GetObject(0), nullptr);
    EXPECT_EQ(cart->FindProperty("Parts")->GetObject(1)->GetId(), 900);
    EXPECT_EQ(cart->FindProperty("Range")->GetPair(0)->number[1], 5);
    // The second tint lists only two numbers, and index 1 is the last of them.
    EXPECT_EQ(cart->FindProperty("Tint")->GetVector(1)->v[1], 1.0f);
    EXPECT_EQ(scene.entities.FindById(101)->GetParentLink()->parentId, 100);

    LevelClip* clip = scene.clips.FindById(50);
    ASSERT_EQ(clip->positionTrack.keys.size(), 5u);
    // The expected numbers follow the keys in order: linear is 4, curve 8, step 2 and hold 1. The
    // fifth key names no mode and gets 4, the same as linear.
    const uint32_t modes[5] = {4, 8, 2, 1, 4};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(clip->positionTrack.keys[size_t(i)].mode, modes[i]);
    // The mode "components" becomes 16. The track's other key gives its mode as the plain number 4
    // instead of a name.
    EXPECT_EQ(clip->rotationTrack.keys[0].mode, 16u);
    EXPECT_EQ(clip->propertyTracks.size(), 1u);

    // The movie's objects are looked at only after both passes have run over the whole scene, Init
    // before Finish.
    scene.InitAllObjects();
    scene.FinishAllObjects();
    // Pair 2 is [102, 50], and entity 102 lies in the nested folder, so the link crosses folders.
    // The last pair, [7, 7], names ids that the description gives to nothing, and the scene still
    // has to get through both passes.
    EXPECT_EQ(scene.movies[0]->GetObject(2), scene.entities.FindById(102));
    // Group 71 stands in the second root, while its three members were all defined in the first.
    EXPECT_EQ(scene.groups.FindById(71)->members.size(), 3u);
}

TEST(LevelDescription, ProblemsNameTheirPlace) {
    // The message is a part of the expected error, not the whole. Some cases give the full path
    // from "level" down, others just its end or the reason.
    const struct {
        const char* json;
        const char* message;
    } cases[] = {
        {"{", "not valid JSON"},
        {R"({"roots": []})", "at least one root"},
        {R"({"roots": [{"folder": {"children": [{"entity": {"type": 3}}]}}]})",
         "level.roots[0].folder.children[0].entity: type 3 has no type record"},
        {R"({"types": [{"id": 1, "name": "deco"}], "roots": [{"folder": {"children": [
             {"entity": {"type": 1, "properties": [{"name": "a", "type": "colour"}]}}]}}]})",
         "properties[0].type: a property type was expected"},
        {R"({"roots": [{"folder": {"children": [{"clip": {"rate": 0}}]}}]})", "rate must not be 0"},
        {R"({"roots": [{"folder": {"children": [{"clip": {"position": [[0, 1, 2]]}}]}}]})",
         "position[0]: a key is [frame, 3 numbers, mode]"},
        {R"({"roots": [{"folder": {"children": [{"clip": {"position": [[0, 1, 2, 3, "fast"]]}}]}}]})",
         "an interpolation mode was expected"},
        {R"({"roots": [{"folder": {"children": [{"lamp": {}}]}}]})", "unknown child kind"},
        {R"({"roots": [{"folder": {"children": 5}}]})", "children are a list"},
        {R"({"roots": [{"group": {"members": ["x"]}}]})", "members are a list of entity ids"},
        {R"({"types": [{"id": 1, "name": "deco"}], "roots": [{"folder": {"children": [
             {"entity": {"type": 1, "id": 7}}, {"entity": {"type": 1, "id": 7}}]}}]})",
         "children[1].entity: the entity id 7 is used twice"},
    };
    for (const auto& c : cases) {
        const std::string error = CompileError(c.json);
        // On failure this prints the description and the error received; an empty error means that
        // the description was accepted.
        EXPECT_NE(error.find(c.message), std::string::npos) << c.json << "\n" << error;
    }
}

TEST(LevelDescription, TheToolCompilesADescriptionFile) {
    TempDir dir;
    const std::string description = dir.Write("intro.json", kDescription);
    const std::string level = dir.File("intro.bquarn");
    // The trailing space separates the program from its first argument. The last check of this
    // test runs the command with no arguments at all.
    const std::string tool = std::string(TARNWICK_TOOLS_DIR) + "/makelevel ";
    // A status of 0 is the tool's report of success. The test stops here otherwise, since there
    // would be no level to load.
    ASSERT_EQ(std::system((tool + description + " " + level + " >/dev/null").c_str()), 0);
    FileStream stream(PooledString(level.c_str()), FileStream::ModeRead, PooledString("intro"));
    stream.Open();
    OwningScene scene;
    EXPECT_TRUE(scene.Load(stream));
    EXPECT_EQ(scene.entities.GetCount(), 3u);
    stream.Close();

    // A description without roots is refused by the compiler, and the tool has to pass that on as
    // a status other than 0.
    dir.Write("bad.json", R"({"roots": []})");
    EXPECT_NE(std::system((tool + dir.File("bad.json") + " " + level + " 2>/dev/null").c_str()), 0);
    EXPECT_NE(std::system((tool + " >/dev/null 2>&1").c_str()), 0);
}

TEST(LevelDescription, ScriptTextsComeFromFilesBesideTheDescription) {
    TempDir dir;
    // The final newline belongs to the text: the property is compared with the whole string, so
    // trimming the file would show.
    const std::string handler = "function X100_T() Hide(-1) end\n";
    dir.Write("scripts/talk.lua", handler);
    const std::string json = R"({"types": [{"id": 1, "name": "deco"}], "roots": [{"folder": {
        "children": [{"entity": {"type": 1, "id": 100, "name": "Guide", "properties": [
            {"name": "OnInteract", "type": "text", "values": [{"file": "FILE"}]}]}}]}}]})";
    // Works on a copy, so the placeholder is still there for the next call. The search is
    // case-sensitive and passes over the key "file"; 4 is the length of "FILE".
    auto with = [&](const std::string& file) {
        std::string text = json;
        text.replace(text.find("FILE"), 4, file);
        return text;
    };
    StreamWriter out;
    // The second argument is the folder in which the script names are looked up.
    WriteLevel(out, CompileLevelDescription(with("scripts/talk.lua"), dir.Path()));
    MemoryStream stream(out.Data().data(), uint32_t(out.Size()), PooledString("described"));
    OwningScene scene;
    ASSERT_TRUE(scene.Load(stream));
    const EntityProperty* property = scene.entities[0]->FindProperty("OnInteract");
    ASSERT_NE(property, nullptr);
    EXPECT_EQ(*property->GetText(0), handler);

    // Only names inside the folder, of files that exist.
    for (const char* file :
         {"/etc/passwd", "../talk.lua", "scripts/../scripts/talk.lua", "missing.lua"}) {
        // Stays empty if the name is accepted, and the search for the file name below then fails.
        std::string error;
        try {
            // The third name would lead back to the script that exists, yet it is refused for its
            // "..". Compiling alone is enough here, as the refusal comes before anything is
            // written.
            CompileLevelDescription(with(file), dir.Path());
        } catch (const std::runtime_error& failure) {
            error = failure.what();
        }
        EXPECT_NE(error.find(file), std::string::npos) << file << ": " << error;
    }
}
