// make_fuzz_seeds <gamedata folder> <seeds folder>: the first inputs of every fuzz target, one
// folder per target: the demo content that data/ builds, and files made with the tools'
// writers that reach the parts of each format the demo content does not use.
#include "engine/core/SaveFileSettings.h"
#include "game/quests/Quest.h"
#include "tests/fuzz/LevelSettingsKeys.h"
#include "tools/lib/AchievementsFileWriter.h"
#include "tools/lib/AdpcmEncoder.h"
#include "tools/lib/AnimationWriter.h"
#include "tools/lib/AtcWriter.h"
#include "tools/lib/CollisionWriter.h"
#include "tools/lib/DataPackWriter.h"
#include "tools/lib/DdsWriter.h"
#include "tools/lib/DeviceConfigWriter.h"
#include "tools/lib/EventParametersWriter.h"
#include "tools/lib/InventoryBlockWriter.h"
#include "tools/lib/KeyValueFileWriter.h"
#include "tools/lib/LayoutWriter.h"
#include "tools/lib/LevelWriter.h"
#include "tools/lib/ModelShapes.h"
#include "tools/lib/ModelWriter.h"
#include "tools/lib/PricingCacheWriter.h"
#include "tools/lib/PuzzleSetWriter.h"
#include "tools/lib/PvrWriter.h"
#include "tools/lib/QuestSaveWriter.h"
#include "tools/lib/ScriptGlobalsWriter.h"
#include "tools/lib/SnxWriter.h"
#include "tools/lib/SonraArchiveWriter.h"
#include "tools/lib/SoundPackWriter.h"
#include "tools/lib/SpriteWriter.h"
#include "tools/lib/StatesGameWriter.h"
#include "tools/lib/StreamWriter.h"
#include "tools/lib/TextPackWriter.h"
#include "tools/lib/TgaWriter.h"
#include "tools/lib/TrackingQueueWriter.h"
#include "tools/lib/WavWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

void Save(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

void Save(const fs::path& file, const std::vector<uint8_t>& bytes) {
    Save(file, std::string(bytes.begin(), bytes.end()));
}

void CopyInto(const fs::path& source, const fs::path& folder) {
    fs::create_directories(folder);
    fs::copy_file(source, folder / source.filename(), fs::copy_options::overwrite_existing);
}

// A copy of a Musepack SV8 file whose seek table ("ST" packet) holds nonsense: the cursor goes
// back to the start without it.
void WriteDamagedSeekTable(const fs::path& source, const fs::path& folder) {
    std::ifstream in(source, std::ios::binary);
    std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
    for (size_t at = 4; at + 3 <= file.size();) {
        size_t size = 0, i = at + 2;
        do size = (size << 7) | (file[i] & 0x7F);
        while (i < file.size() && (file[i++] & 0x80));
        if (size == 0) return;
        if (file[at] == 'S' && file[at + 1] == 'T') {
            std::fill(file.begin() + long(i), file.begin() + long(std::min(at + size, file.size())),
                      uint8_t(0xFF));
            Save(folder / (source.stem().string() + "_seek_table.mpc"), file);
            return;
        }
        at += size;
    }
}

// The demo content, by the target that reads each file.
void CopyGameData(const fs::path& gamedata, const fs::path& seeds) {
    CopyInto(gamedata / "texts", seeds / "text_table");
    CopyInto(gamedata / "texts", seeds / "data_pack");
    CopyInto(gamedata / "states_game", seeds / "state_data");
    CopyInto(gamedata / "AndroidDevConfig.bin", seeds / "device_config");
    CopyInto(gamedata / "event_parameters", seeds / "event_parameters");
    for (const fs::directory_entry& level : fs::directory_iterator(gamedata / "levels"))
        CopyInto(level.path(), seeds / "level_file");
    for (const fs::directory_entry& mesh : fs::directory_iterator(gamedata / "collisions"))
        CopyInto(mesh.path(), seeds / "collision_geometry");
    // The shader files hold "#include" lines; the technique files are techniques as well.
    for (const fs::directory_entry& shader : fs::directory_iterator(gamedata / "shaders")) {
        CopyInto(shader.path(), seeds / "include");
        if (shader.path().extension() == ".xml") CopyInto(shader.path(), seeds / "technique");
    }
    for (const fs::directory_entry& sound : fs::directory_iterator(gamedata / "sounds")) {
        const fs::path extension = sound.path().extension();
        if (extension == ".wav") CopyInto(sound.path(), seeds / "wav_decoder");
        if (extension == ".ogg") CopyInto(sound.path(), seeds / "vorbis_decoder");
        if (extension == ".mpc") {
            CopyInto(sound.path(), seeds / "musepack_decoder");
            WriteDamagedSeekTable(sound.path(), seeds / "musepack_decoder");
        }
    }
}

// Every value type, a nested table and an empty string.
std::vector<uint8_t> EveryKeyValueType() {
    KeyValueFileWriter nested;
    nested.Int("level", 3);
    nested.String("name", "Rider");
    KeyValueFileWriter table;
    table.None("none");
    table.Int("gold", 1200);
    table.FourByte("flags", 0x80000001u);
    table.String("title", "");
    table.Blob("blob", {1, 2, 3, 4});
    table.Table("player", nested);
    return table.Block();
}

StatesGameWriter OneMachine() {
    StatesGameWriter::State idle;
    idle.name = "idle";
    idle.params = {{"speed", 4}, {"turnRate", StatesGameWriter::EncodeFixed(3, 1)}};
    idle.transitions = {{3, 0, -1, 0, 0, 0, std::string("walk")}, {-1, 1, -1, 0, 10, 5, {}}};
    idle.groups = {{"triggers", 1, {{"TRIGGER_0", {{0, 10, 1, std::string("step")}}, 0}}}};
    idle.entries = {{"loop", 0, 30}};
    StatesGameWriter::State walk;
    walk.name = "walk";
    StatesGameWriter writer;
    writer.machines = {{"horse", {{1, "version"}}, {idle, walk}}};
    return writer;
}

// Image and marker modules, a frame reference, rectangles and an extended anim-frame index.
std::vector<uint8_t> EverySpriteRecord() {
    SpriteDescription sprite;
    sprite.withRects = true;
    sprite.AddModule(0, 0, 8, 8);
    sprite.AddMarker(2, 3);
    sprite.AddFrame({{0, 1, 2, 0x03}, {1, 4, 5, 0}});
    sprite.AddFrame({{0, -6, 7, SpriteDescription::FrameReference}});
    sprite.frames[0].rectCount = 1;
    sprite.rects = {{-1, 2, 3, 4}};
    sprite.AddAnimation({{1, 2, 3, 4, 0x05}, {0, 0, 0, 0, 0}});
    return WriteSprite(sprite);
}

// A sound pack with every attribute, and its bad variants.
void WriteSoundPackSeeds(const fs::path& seeds) {
    SoundPackWriter pack;
    pack.Sounds(3)
        .Sound({{"uid", "0"},
                {"label", "step"},
                {"format", "pcm"},
                {"loadingflags", "load to ram"},
                {"group", "1"},
                {"bank", "1"},
                {"priority", "5"},
                {"loop", "yes"},
                {"refdistance", "2"},
                {"maxdistance", "50"},
                {"rolloff", "0.5"},
                {"basegain", "0.9"},
                {"mingainmod", "0.8"},
                {"maxgainmod", "1.2"},
                {"basepitch", "1"},
                {"minpitchmod", "0.9"},
                {"maxpitchmod", "1.1"},
                {"customparam", "a;b"},
                {"customparamqty", "2"}})
        .Sound({{"uid", "1"},
                {"label", "theme"},
                {"format", "ogg"},
                {"loadingflags", "load and decode"},
                {"filename", "music/theme.ogg"}})
        .Groups(2)
        .Group({{"uid", "1"}, {"pos3d", "yes"}, {"bus", "sfx"}, {"name", "world"}})
        .GroupMask("music", "6")
        .Banks(1)
        .Bank({{"uid", "1"},
               {"maxplaybacks", "4"},
               {"threshold", "1"},
               {"name", "guns"},
               {"behaviour", "steal oldest"}})
        .Events(2)
        .Event({{"uid", "0"},
                {"label", "steps"},
                {"type", "random"},
                {"value", "0,1"},
                {"params", "1;50"},
                {"customparam", "x"},
                {"customparamqty", "1"}})
        .Event({{"uid", "1"}, {"label", "list"}, {"type", "pl_random"}, {"value", "1 0"}});
    Save(seeds / "sound_pack" / "every_attribute", pack.Text());
    Save(seeds / "sound_pack" / "unclosed", pack.Text(SoundPackWriter::Damage::Unclosed));
    SoundPackWriter bad;
    bad.Sounds(std::nullopt)
        .Sound({{"uid", "0"}})
        .Groups(1)
        .Group({{"uid", "9"}})
        .Events(1)
        .Event({{"label", "nouid"}, {"value", "0"}})
        .Event({{"uid", "0"}, {"customparam", "a"}, {"customparamqty", "99"}});
    Save(seeds / "sound_pack" / "bad_entries", bad.Text());
}

// Archives with and without their index, and WAVE files in the three codings.
void WriteSoundSeeds(const fs::path& seeds) {
    SonraArchiveWriter archive;
    archive.Add("Music/Theme.ogg", std::string("theme"));
    archive.Add("sfx/gun.wav", std::string("bang")).descriptor = true;
    archive.Add("hit.wav", std::string("hit")).engineSignature = true;
    Save(seeds / "sonra_archive" / "scanned", archive.Build());
    Save(seeds / "sonra_archive" / "indexed", archive.Build(true));

    std::vector<int16_t> tone;
    for (int i = 0; i < 1200; ++i) tone.push_back(int16_t((i * 97 % 2000 - 1000) * 8));
    Save(seeds / "wav_decoder" / "pcm_two_chunks", WavWriter()
                                                       .Fmt(WavWriter::Pcm(2, 22050, 16))
                                                       .Chunk("LIST", {'I', 'N', 'F', 'O', 1})
                                                       .Data(Pcm16Bytes(tone))
                                                       .Data(Pcm16Bytes(tone))
                                                       .Build());
    Save(seeds / "wav_decoder" / "ima_stereo", WavWriter()
                                                   .Fmt(WavWriter::Ima(2, 22050, 256))
                                                   .Fact(600)
                                                   .Data(EncodeIma(tone, 2, 256).bytes)
                                                   .Build());
    Save(seeds / "wav_decoder" / "ms_mono", WavWriter()
                                                .Fmt(WavWriter::MsAdpcm(1, 22050, 256))
                                                .Fact(1200)
                                                .Data(EncodeMsAdpcm(tone, 1, 256).bytes)
                                                .Build());

    // Two states, a sequential and a random group, rules and transitions, in each coding.
    for (const auto& [name, format] : {std::pair{"pcm", SnxWriter::Format{1, 2, 32000, 4, 16}},
                                       std::pair{"ima", SnxWriter::Format{17, 1, 32000, 256, 4}},
                                       std::pair{"ms", SnxWriter::Format{2, 2, 32000, 512, 4}}}) {
        SnxDescription music;
        music.format = format;
        music.tones = {{440, 600, {100, 500}}, {660, 400, {}}};
        music.playlists = {{0, 2}, {1, 1}};
        music.groups = {{0, 0, 0, 1, 8}, {1, 1, -1, 1, 8}};
        music.entries = {{0, 0, 0, 0}, {1, 0, 0, 1, 0, 1, 2, 3}, {1, 1, 0, 0, 1, 0, 1, 1}};
        music.rules = {{0, 6, 0, 1, 0.5f, 1, 0.5f, 0}};
        music.states = {{0, "exploration"}, {1, "action"}};
        music.transitions = {{0, 0, -1, 0}, {0, 1, 0, 0}, {1, 0, 0, 1}, {1, 1, -1, 0}};
        Save(seeds / "native_music_file" / name, BuildSnx(music));
    }
}

// The purchase saves' blobs behind their selector byte (see PurchaseSaveFuzz.cpp).
std::vector<uint8_t> ConsumablesSeed() {
    StreamWriter blob;
    blob.U8(0);
    blob.U32(2);
    for (const char* id : {"6223", "6225"}) {
        blob.String(id);
        blob.String("Coins");
        blob.String("");
        blob.F32(0.99f);
        blob.F32(0.0f);
        blob.S32(1000);
        blob.String("%sUSD");
    }
    return blob.Data();
}

// A box model and a skinned grid whose vertices hang on two bones, with padding, a uv gap and
// skipped tangents.
// A walk with keyed positions in both rotation forms and a scrolling texture layer.
void WriteAnimationSeeds(const fs::path& seeds) {
    AnimationDescription walk;
    for (bool compressed : {true, false}) {
        AnimationNodeDescription node;
        node.name = compressed ? "Hips" : "Head";
        node.compressedRotations = compressed;
        node.position.times = {0, AnimationKeyTime(400, true), AnimationKeyTime(800)};
        node.position.values = {{0, 0, 0}, {0, 0.5f, 0}, {0, 1, 0}};
        node.rotation.times = {0, AnimationKeyTime(800)};
        node.rotation.values = {Quat{}, Quat{0, 0.6f, 0, 0.8f}};
        node.scale.constant = {2, 2, 2};
        walk.nodes.push_back(node);
    }
    AnimationLayerDescription layer;
    layer.uvOffset.times = {0, AnimationKeyTime(1000)};
    layer.uvOffset.values = {{0, 0}, {0, 1}};
    layer.uvAngle.constant = 0.5f;
    walk.textures.push_back({"none", {}});
    walk.textures.push_back({"water", {layer, layer}});
    Save(seeds / "animation_file" / "walk", WriteAnimation(walk));
}

void WriteModelSeeds(const fs::path& seeds) {
    ModelDescription box;
    box.nodes.push_back({});
    box.nodes[0].name = "root";
    ModelMeshDescription mesh;
    mesh.vertexFormat = ModelHasPositions | ModelHasNormals | ModelHasTexCoords0;
    mesh.subMeshes.push_back(MakeBoxSubMesh({0, 0, 0}, {1, 1, 1}));
    mesh.subMeshes[0].material = "crate";
    mesh.subMeshes[0].textures = {"crate.dds"};
    ModelMeshGroupDescription group;
    group.meshes = {{0, mesh}, {2, mesh}};
    box.groups.push_back(group);
    Save(seeds / "model_file" / "box", WriteModel(box));

    ModelDescription skinned = box;
    skinned.nodes.push_back({});
    skinned.nodes[1].name = "bone";
    skinned.nodes[1].parent = 0;
    ModelMeshDescription& skin = skinned.groups[0].meshes[0].second;
    skinned.groups[0].meshes.resize(1);
    skin.skinned = true;
    skin.vertexFormat = ModelHasPositions | ModelHasNormals | ModelHasTangents |
                        ModelSkipsTangents | ModelHasTexCoords0 | (ModelHasTexCoords0 << 2);
    ModelSubMeshDescription grid = MakeGridSubMesh(2, 2, 1.0f);
    grid.padding = 2;
    grid.headerSize = 3;
    grid.uvTable = std::array<uint32_t, 8>{0, 1, 5, 3, 4, 5, 6, 7};
    grid.rigidVertices = {0};
    grid.rigidPositions = {{0, 0, 0}};
    grid.rigidNormals = {{0, 0, 1}};
    grid.rigidTangents = {{1, 0, 0}};
    ModelBoneDescription root{0, {}, {}};
    ModelBoneDescription bone{1, {}, {}};
    for (uint16_t v = 1; v < grid.vertexCount; ++v) {
        root.influences.push_back({v, {float(v), 0, 0}, {0, 0, 1}, {1, 0, 0}, 0.25f});
        bone.influences.push_back({v, {0, float(v), 0}, {0, 0, 1}, {1, 0, 0}, 0.75f});
    }
    grid.bones = {root, bone};
    skin.subMeshes = {grid};
    Save(seeds / "model_file" / "skinned_grid", WriteModel(skinned));
}

// Levels for the path level target: each object a type byte (0 road, 1 street, 2 point,
// 3 wait, 4 route, 5 cover, 6 waypoint, 7 collider), an id byte (id - 1), an x byte and a count
// byte, then the values (link ids, a cover's values with 8 for 1.0, or a collider's shape,
// impact material and flags).
std::vector<uint8_t> PathObjects(std::initializer_list<std::vector<uint8_t>> objects) {
    std::vector<uint8_t> bytes;
    for (const std::vector<uint8_t>& object : objects)
        bytes.insert(bytes.end(), object.begin(), object.end());
    return bytes;
}

// The race level target: roads 1 -> 2 -> 3 -> 1 in a loop, and a race with distances 5 and 10
// over the circuit points 1, 3, 3, 2 and 9 (no object); a second race with one point.
void WriteRaceLevelSeeds(const fs::path& seeds) {
    Save(seeds / "race_level" / "loop_with_repeats", PathObjects({
                                                         {0, 0, 0, 1, 2},
                                                         {0, 1, 10, 1, 3},
                                                         {0, 2, 20, 1, 1},
                                                         {1, 29, 0, 7, 5, 10, 1, 3, 3, 2, 9},
                                                         {1, 30, 0, 3, 0, 0, 1},
                                                     }));
}

// The weapon definition target: weapon type, projectile type, mode flags, then groups of
// (target, key, kind, value).
void WriteWeaponDefinitionSeeds(const fs::path& seeds) {
    const fs::path folder = seeds / "weapon_definition";
    Save(folder / "firearm", std::vector<uint8_t>{1, 1, 0});
    Save(folder / "melee_with_entries", std::vector<uint8_t>{0, 1, 0, 0, 230, 6, 2, 0, 231, 6, 4});
    Save(folder / "body_parts", std::vector<uint8_t>{5, 2, 0, 0, 229, 6, 5});
    Save(folder / "laser_splash_sticky", std::vector<uint8_t>{8, 0, 0x0C, 0, 10, 4, 2});
    Save(folder / "multi_materials", std::vector<uint8_t>{1, 1, 0x03, 1, 30, 0, 0});
}

// The character definition target: kind and switches (bits 0-1 kind, 2 template, 3 and 5 multiple
// materials, 4 part detection, 4-7 body variants), then groups of (target, key, kind, value).
void WriteCharacterDefinitionSeeds(const fs::path& seeds) {
    const fs::path folder = seeds / "character_definition";
    Save(folder / "own_model", std::vector<uint8_t>{0x10});
    Save(folder / "template_variants", std::vector<uint8_t>{0x74, 1, 0, 1, 3});
    Save(folder / "player_named_slots", std::vector<uint8_t>{0x25, 1, 10, 5, 7, 0, 11, 1, 255});
    Save(folder / "hostile_entries",
         std::vector<uint8_t>{0x1E, 2, 0, 3, 1, 3, 15, 7, 0, 0, 5, 3, 9});
}

// Level settings records: string indices are those of the target's key table.
PropertyRecordDesc SettingsProperty(const char* key, int type,
                                    std::vector<PropertyValueDesc> values) {
    PropertyRecordDesc p;
    p.name = level_settings::IndexOf(key);
    p.mask = PropertyTypeMask(type);
    p.values = std::move(values);
    return p;
}

PropertyValueDesc SettingsValue(int32_t first, int32_t second = 0, float number = 0.0f,
                                std::vector<float> floats = {}, const char* label = "") {
    PropertyValueDesc v;
    v.first = first;
    v.second = second;
    v.number = number;
    v.floats = std::move(floats);
    v.label = level_settings::IndexOf(label);
    return v;
}

std::vector<uint8_t> SettingsRecord(std::vector<PropertyRecordDesc> properties) {
    EntityRecordDesc record;
    record.id = 10;
    record.properties = std::move(properties);
    StreamWriter out;
    WriteEntityRecord(out, record);
    return out.Data();
}

void WriteLevelSettingsSeeds(const fs::path& seeds) {
    using namespace level_settings;
    const int IntType = 2, FloatType = 0, VectorType = 6, LabelType = 1, ObjectType = 4;
    Save(seeds / "level_settings" / "level_definition",
         SettingsRecord({
             SettingsProperty("fog", IntType, {SettingsValue(FogAreaId)}),
             SettingsProperty("IsPlayable", IntType, {SettingsValue(1)}),
             SettingsProperty("DayAmbient", VectorType, {SettingsValue(0, 0, 0, {1, 0.5f, 0})}),
             SettingsProperty("NightAmbient", VectorType, {SettingsValue(0, 0, 0, {0, 0, 2})}),
             SettingsProperty("DefaultCutoff", FloatType, {SettingsValue(0, 0, 300)}),
             SettingsProperty("insideCamera", IntType, {SettingsValue(PlainObjectId)}),
             SettingsProperty("DefaultBGMMusic", IntType, {SettingsValue(MusicArrayId)}),
             SettingsProperty("LayerMap", IntType,
                              {SettingsValue(0), SettingsValue(1), SettingsValue(15)}),
         }));
    PropertyValueDesc pass;
    pass.typeId = RenderPassTypeId;
    pass.object = std::make_shared<EntityRecordDesc>();
    pass.object->properties = {
        SettingsProperty(
            "Values", FloatType,
            {SettingsValue(0, 0, 2.0f, {}, "Shininess"), SettingsValue(0, 0, 1.0f, {}, "unused")}),
        SettingsProperty("Vec3Values", VectorType,
                         {SettingsValue(0, 0, 0, {1, 2, 3}, "Shininess")}),
        SettingsProperty(
            "Textures", LabelType,
            {SettingsValue(0, IndexOf("- None -")), SettingsValue(0, IndexOf("unused"))}),
        SettingsProperty("Blending", LabelType, {SettingsValue(0, IndexOf("Additive"))}),
        SettingsProperty("DoubleFace", IntType, {SettingsValue(1)}),
    };
    Save(seeds / "level_settings" / "material_two_passes",
         SettingsRecord({
             SettingsProperty("Shader", LabelType, {SettingsValue(0, IndexOf("colour.xml"))}),
             SettingsProperty("Passes", ObjectType, {pass, pass}),
         }));
    Save(seeds / "level_settings" / "icon_and_cutoffs",
         SettingsRecord({
             SettingsProperty("MinimapIcon", IntType, {SettingsValue(2)}),
             SettingsProperty("LOD2", FloatType, {SettingsValue(0, 0, 10)}),
             SettingsProperty("Cutoff", FloatType, {SettingsValue(0, 0, -1)}),
         }));
}

void WritePathLevelSeeds(const fs::path& seeds) {
    const std::vector<uint8_t> allRound(16, 8);
    std::vector<uint8_t> cover60{5, 59, 30, 16}, cover61{5, 60, 34, 16};
    cover60.insert(cover60.end(), allRound.begin(), allRound.end());
    cover61.insert(cover61.end(), allRound.begin(), allRound.end());
    // Roads 1 and 2 joined by the chain 11, 12; streets 3 and 4 with a wait; a route 1, 2; two
    // covers side by side.
    Save(seeds / "path_level" / "roads_streets_covers", PathObjects({
                                                            {0, 0, 0, 1, 11},
                                                            {2, 10, 1, 2, 1, 12},
                                                            {2, 11, 2, 2, 11, 2},
                                                            {0, 1, 4, 1, 12},
                                                            {1, 2, 10, 2, 4, 20},
                                                            {1, 3, 12, 1, 3},
                                                            {3, 19, 11, 0},
                                                            {4, 49, 0, 2, 1, 2},
                                                            cover60,
                                                            cover61,
                                                        }));
    // A chain cycling 11, 12, 13; roads 3 and 4 looping, 5 alone; a route 3, 5, 3, 5; a cover
    // with short values, one of them not a number; a box collider of a material no level has,
    // and a mesh collider without a mesh.
    Save(seeds / "path_level" / "hostile", PathObjects({
                                               {0, 0, 0, 1, 11},
                                               {2, 10, 1, 2, 12, 1},
                                               {2, 11, 2, 2, 11, 13},
                                               {2, 12, 3, 2, 12, 11},
                                               {0, 2, 10, 1, 4},
                                               {0, 3, 11, 1, 3},
                                               {0, 4, 20, 0},
                                               {4, 49, 0, 4, 3, 5, 3, 5},
                                               {5, 59, 30, 3, 8, 0xFD, 8},
                                               {7, 39, 5, 3, 0, 200, 0},
                                               {7, 40, 6, 1, 1},
                                           }));
}

// The population level target: a type byte (0 point, 1 street corner, 2 NPC definition, 3
// population area, 4 quest opportunity), an id byte, an x byte, a count and that many values.
void WritePopulationLevelSeeds(const fs::path& seeds) {
    // Definition 20; a triangle 1, 2, 3 with area 4 on it (its entry: definition 20, share 101,
    // one alive at most); opportunity 6 off point 1 with "rides" AND "waited 10 ms"; corners 10
    // and 11 with area 12 tied to corner 10.
    Save(seeds / "population_level" / "area_opportunity_corners",
         PathObjects({{2, 19, 0, 0},
                      {0, 0, 0, 2, 2, 3},
                      {0, 1, 10, 2, 1, 3},
                      {0, 2, 5, 2, 2, 1},
                      {3, 3, 0, 5, 2, 4, 5, 20, 101},
                      {4, 5, 3, 12, 1, 20, 0, 3, 0, 0, 0, 1, 2, 0, 10, 0},
                      {1, 9, 30, 1, 11},
                      {1, 10, 40, 1, 10},
                      {3, 11, 35, 3, 10, 2, 30}}));
    // An area of a negative size linking itself with entries naming nothing; an opportunity on
    // points that link themselves, with a condition type and code no table has and a negative
    // distance.
    Save(seeds / "population_level" / "hostile",
         PathObjects({{3, 0, 0, 7, 1, 128, 255, 63, 255, 0, 0},
                      {0, 1, 1, 1, 3},
                      {0, 2, 2, 2, 2, 4},
                      {0, 3, 3, 1, 3},
                      {4, 4, 2, 7, 2, 200, 0, 0, 99, 127, 127}}));
    // A scatter area 31 on the triangle 1, 2, 3 (seed 7, density 50) with one entry: prop kind
    // 30 at chance 100.
    Save(seeds / "population_level" / "scatter", PathObjects({{0, 0, 0, 2, 2, 3},
                                                              {0, 1, 10, 2, 1, 3},
                                                              {0, 2, 5, 2, 2, 1},
                                                              {6, 29, 0, 0},
                                                              {5, 30, 0, 5, 1, 7, 50, 30, 100}}));
}

void WriteScriptGlobalsSeeds(const fs::path& seeds) {
    ScriptGlobalsWriter globals;
    globals.Add("count", ScriptValue::Number(3));
    globals.Add("done", ScriptValue::Bool(true));
    globals.Add("name", ScriptValue::String("Tarn"));
    globals.Add("list", ScriptValue::Table({{ScriptValue::Number(1), ScriptValue::String("a")},
                                            {ScriptValue::String("k"), ScriptValue::Bool(false)}}));
    Save(seeds / "script_globals" / "plain", globals.Finish());
    Save(seeds / "script_globals" / "empty", ScriptGlobalsWriter().Finish());
}

// The blocks of the quest saves for the fuzz target's level: a linker of two iterations, a
// hidden one of a running quest and a hidden one of one iteration; a step record of two counters.
void WriteQuestBlockSeeds(const fs::path& folder) {
    QuestSaveWriter blocks;
    QuestLinkerRecordValues main;
    main.state = 2;
    main.level = 1;
    main.numLevels = 3;
    main.cooldownEnds = {60, 120};
    blocks.Linker(main);
    QuestLinkerRecordValues hidden;
    hidden.state = 2;
    hidden.progressDone = 4;
    blocks.Linker(hidden);
    QuestLinkerRecordValues loose;
    loose.cooldownEnds = {0};
    blocks.Linker(loose);
    blocks.ActiveStep("Gather");
    blocks.HiddenState("Door", 3);
    auto tagged = [](uint8_t reader, std::vector<uint8_t> bytes) {
        bytes.insert(bytes.begin(), reader);
        return bytes;
    };
    Save(folder / "quest_block", tagged(0, blocks.QuestBlock()));
    QuestSaveWriter hiddenOnly;
    hiddenOnly.Linker(hidden);
    hiddenOnly.Linker(loose);
    Save(folder / "hidden_block", tagged(1, hiddenOnly.HiddenBlock()));
    Save(folder / "hidden_state_block", tagged(2, blocks.HiddenStateBlock()));
    Save(folder / "step_record",
         std::vector<uint8_t>{3, 1, 0, 0, 0, 5, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF});
    StreamWriter names;
    names.U32(2);
    names.String("Gather");
    names.String("Only");
    Save(folder / "active_steps", tagged(4, names.Data()));
}

void WriteMadeSeeds(const fs::path& seeds) {
    WriteScriptGlobalsSeeds(seeds);
    WriteModelSeeds(seeds);
    WriteAnimationSeeds(seeds);
    DataPackWriter pack;
    pack.Add("a.xml", std::string("<technique name='A'><pass/></technique>"));
    pack.Add("B.bin", std::vector<uint8_t>{0, 1, 2});
    pack.Add("empty", std::string());
    Save(seeds / "data_pack" / "named", pack.Build());

    CollisionWriter ground;
    ground.AddGrid({-2, -2, 0}, 4, 4, 1.0f, 0x1,
                   [](uint32_t c, uint32_t r) { return float(c * r) * 0.1f; });
    ground.AddBox({0, 0, 1}, {1, 1, 1}, 0x4001);
    ground.SetSkippedEntries(1);
    Save(seeds / "collision_geometry" / "grid_and_box", ground.Bytes());

    Save(seeds / "key_value_table" / "every_type", EveryKeyValueType());
    const std::string reply = "<p><version>1</version><product_id>1</product_id><product_name>g"
                              "</product_name><promos><a><promo_id>2</promo_id><promo_start>"
                              "2000-01-01 00:00:00</promo_start><expiration>2099-01-01 00:00:00"
                              "</expiration><rebate>30</rebate><items_list>[4][5]</items_list>"
                              "</a></promos><items><i><item_id>4</item_id><price_type>coin"
                              "</price_type><price_value>10</price_value></i></items></p>";
    Save(seeds / "pricing_cache" / "keyed", PricingCacheFile{77, 1, reply, {}}.Bytes());
    Save(seeds / "pricing_cache" / "plain", PricingCacheFile{0, 1, reply, {}}.Bytes());
    AchievementsFile achievements;
    achievements.unlocked[3] = 1, achievements.misses = 12, achievements.distance = 1234.5f;
    achievements.killProgress[2] = 3, achievements.statsVersion = 100;
    Save(seeds / "achievements_file" / "saved", achievements.File(DefaultSaveScrambleByte));
    achievements.withStats = false, achievements.withOldStats = true;
    achievements.flagsLength = 20;
    Save(seeds / "achievements_file" / "old_short", achievements.File(DefaultSaveScrambleByte));
    Save(seeds / "text_table" / "sample", TextPackWriter::Sample().Build());
    Save(seeds / "purchase_save" / "consumables", ConsumablesSeed());
    Save(seeds / "purchase_save" / "pending", std::vector<uint8_t>{1, 3, 0, 0, 0, 0, 0, 0});
    Save(seeds / "state_data" / "one_machine", OneMachine().Build());
    // A quest running its third level with the first two done, offered, seen once.
    std::vector<uint8_t> progress(Quest::ProgressRecordSize);
    progress[0] = 2, progress[4] = 2, progress[8] = 0b011, progress[16] = 0b111;
    progress[24] = 1, progress[25] = 2, progress[30] = 1;
    Save(seeds / "quest_progress" / "running", progress);
    WriteQuestBlockSeeds(seeds / "quest_blocks");

    DeviceConfigWriter device;
    device.SetManufacturer("HTC");
    device.SetModel("PG41200");
    device.SetGraphicsChip("Adreno 200");
    device.SetWindowsLineEnds(true);
    Save(seeds / "device_config" / "windows_line_ends", device.Text());

    EventParametersWriter events;
    events.Set(0, {"level", "gold"});
    events.Set(7, {});
    Save(seeds / "event_parameters" / "two_types", events.Text());

    // The first byte splits the main queue file from the priority file.
    TrackingQueueWriter queue = TrackingQueueWriter::MainFile(3, 5);
    queue.AddNumbered(3, 4);
    TrackingQueueWriter prio = TrackingQueueWriter::PrioFile();
    prio.Add({0, false, 1, "{\"p\":1}"});
    std::string queueSeed(1, char(200));
    queueSeed.append(queue.Bytes().begin(), queue.Bytes().end());
    queueSeed.append(prio.Bytes().begin(), prio.Bytes().end());
    Save(seeds / "tracking_queue" / "main_and_prio", queueSeed);
    // A last recorded id at the top of the number range, whose next id would overflow.
    const TrackingQueueWriter topId = TrackingQueueWriter::MainFile(INT32_MAX, INT32_MAX);
    std::string topSeed(1, char(200));
    topSeed.append(topId.Bytes().begin(), topId.Bytes().end());
    Save(seeds / "tracking_queue" / "top_id", topSeed);

    // The first byte picks the caller's arguments (see CheckedFormatFuzz.cpp).
    Save(seeds / "checked_format" / "text", std::string("\x01You found %s!"));
    Save(seeds / "checked_format" / "number_and_text", std::string("\x03%-5d %.3s %%"));
    Save(seeds / "checked_format" / "real", std::string("\x06%+08.2f"));

    // A particle template with both shapes and every force letter, and an unknown one.
    ParticleTemplateDesc particle;
    particle.emitters.resize(2);
    for (ParticleEmitterDesc& emitter : particle.emitters) {
        emitter.keys.resize(3);
        emitter.passes.resize(1);
        for (uint8_t letter : {'g', 'w', 'f', 'm', 'b', 'x'}) {
            ParticleForceDesc force;
            force.letter = letter;
            emitter.forces.push_back(force);
        }
    }
    particle.emitters[1].shape = 's';
    StreamWriter particleBytes;
    WriteParticleTemplate(particleBytes, particle);
    Save(seeds / "particle_template" / "two_emitters", particleBytes.Data());
    // Forces whose strengths are no number.
    for (ParticleEmitterDesc& emitter : particle.emitters)
        for (ParticleForceDesc& force : emitter.forces) force.strength = std::nanf("");
    StreamWriter strayForces;
    WriteParticleTemplate(strayForces, particle);
    Save(seeds / "particle_template" / "no_number_strengths", strayForces.Data());

    Save(seeds / "resource_name" / "level", std::string("levels/a04.bquarn"));
    Save(seeds / "resource_name" / "present", std::string("sub/deep"));
    Save(seeds / "resource_name" / "parent", std::string("../secret"));

    DdsTexture dds;
    dds.width = 16;
    dds.height = 8;
    dds.levelColours.assign(5, Rgba8{255, 0, 0, 255});
    Save(seeds / "texture_file" / "dxt1_chain", BuildDds(dds));
    AtcTexture atc;
    atc.levelCount = 3;
    Save(seeds / "texture_file" / "atc", BuildAtc(atc));
    PvrTexture cube;
    cube.cubeMap = true;
    cube.surfaces.assign(PvrCubeFaces, {Rgba8{}, Rgba8{}});
    Save(seeds / "texture_file" / "pvr_cube", BuildPvr(cube));

    TgaImageDescription tga;
    tga.width = 3;
    tga.height = 2;
    tga.texels = {Rgba8{255, 0, 0}, Rgba8{0, 255, 0}, Rgba8{0, 0, 255}, Rgba8{16, 32, 48}};
    Save(seeds / "ambient_map" / "rgb_24", BuildTga(tga));
    tga.bitsPerTexel = 32;
    tga.id = "level 4 day";
    Save(seeds / "ambient_map" / "rgba_32_with_id", BuildTga(tga));

    Save(seeds / "sprite_file" / "every_record", EverySpriteRecord());
    LayoutWriter layout;
    for (int16_t type = 0; type <= 9; ++type) layout.Add(type, type * 20, type * 10);
    layout.SetTrailingByte(true);
    Save(seeds / "interface_level" / "every_type", layout.Build());
    layout.LieAboutCount(4, -1);
    Save(seeds / "interface_level" / "negative_count", layout.Build());
    LayoutWriter page;
    const size_t panel = page.Add(1, 0, 0);
    page.SetWord(panel, 5, 400);
    page.SetWord(panel, 6, 200);
    page.SetWord(panel, 7, 1);
    for (int16_t type : {7, 3, 3, 2, 3, 6, 9, 0, 5}) page.Add(type, 20, type * 30);
    Save(seeds / "layout_page" / "panel_list_buttons", page.Build());
    PuzzleSetDescription puzzles;
    for (std::vector<PuzzleBlockValues>& puzzle : puzzles.puzzles) puzzle = SamplePuzzle();
    Save(seeds / "puzzle_set" / "sample", BuildPuzzleSet(puzzles));
    puzzles.byteCountOverride[3] = 7;
    Save(seeds / "puzzle_set" / "odd_byte_count", BuildPuzzleSet(puzzles));
    for (const auto& [name, damage] :
         {std::pair{"cut", PuzzleSetDamage::Cut}, std::pair{"overlong", PuzzleSetDamage::Overlong},
          std::pair{"off_the_board", PuzzleSetDamage::OffTheBoard},
          std::pair{"too_many_blocks", PuzzleSetDamage::TooManyBlocks}})
        Save(seeds / "puzzle_set" / name, BuildDamagedPuzzleSet(damage));
    WriteSoundSeeds(seeds);
    WriteSoundPackSeeds(seeds);
    WritePathLevelSeeds(seeds);
    WritePopulationLevelSeeds(seeds);
    WriteRaceLevelSeeds(seeds);
    WriteWeaponDefinitionSeeds(seeds);
    WriteCharacterDefinitionSeeds(seeds);
    WriteLevelSettingsSeeds(seeds);
    // An NPC definition of the large size with the character machine and three names, an NPC
    // linking it, a vehicle linking it (the wrong kind) and a player without any definition.
    Save(seeds / "character_level" / "definitions_and_links",
         std::vector<uint8_t>{0, 1, 12, 0, 0, 0, 16, 32, 32, 0, 1, 80, 3, 1, 2, 6,
                              3, 2, 3,  1, 0, 0, 4,  3,  3,  1, 0, 0,  5, 4, 0});
    // Definitions whose "State" names no machine or an empty label, a negative health and the
    // death switches all on; characters linking each other.
    // A paid linker with its own quest level and two iterations, one of them at the int range's
    // ends; a linker whose quest level is this level in capitals, with a negative tracking id.
    Save(seeds / "quest_linker_level" / "paid_and_same_level",
         std::vector<uint8_t>{1, 15,  2,   5,   0, 1, 9, 1, 2, 0, 0,   1, 2,
                              0, 127, 255, 128, 2, 6, 1, 0, 0, 2, 255, 1});
    Save(seeds / "character_level" / "hostile",
         std::vector<uint8_t>{1, 1, 12, 0,   0, 0,   0, 0, 0, 6, 5,   0, 0, 7, 3, 2, 12,
                              2, 2, 2,  255, 1, 128, 0, 3, 1, 0, 255, 2, 3, 3, 3, 3, 3});
    // An NPC and a player definition with relation lists naming each other, no object and a
    // later id, an effect list, a ramp without length, a stamina restore time of 0 and two
    // ally and level entries; an NPC and the player linking them.
    {
        const std::vector<uint8_t> lists = {0, 0, 0, 0, 0, 0, 0, 1, 80,  0, 0, 2, 2, 33, 1,
                                            1, 0, 1, 0, 6, 2, 2, 3, 100, 0, 5, 2, 2, 200};
        std::vector<uint8_t> level = {0, 1, uint8_t(lists.size())};
        level.insert(level.end(), lists.begin(), lists.end());
        level.insert(level.end(), {2, 2, uint8_t(lists.size())});
        level.insert(level.end(), lists.begin(), lists.end());
        level.insert(level.end(), {3, 3, 1, 1, 5, 4, 3, 0, 0, 2});
        Save(seeds / "character_level" / "relation_lists", level);
    }

    // A deco's record with its animation, then the entity's flags and placement bits.
    StreamWriter deco;
    deco.U8(0x0A);
    deco.String("windmill_turn.anim");
    deco.U32(5000);
    deco.U32(0x10);
    deco.U8(0);
    Save(seeds / "deco_save" / "animation", deco.Data());
    // An interactible's record: load time, maximum and health, then the deco's record.
    StreamWriter interactible;
    interactible.U32(1700000000);
    interactible.F32(40.0f);
    interactible.F32(12.5f);
    interactible.Bytes(deco.Data().data(), deco.Data().size());
    Save(seeds / "interactible_save" / "hurt", interactible.Data());
    // A plant's record: the deco's, then empty, growing, 250 ms since its harvest; a plant
    // template's: two of its unique plants full, three at most.
    StreamWriter plant;
    plant.Bytes(deco.Data().data(), deco.Data().size());
    plant.S32(0);
    plant.U8(1);
    plant.S32(250);
    Save(seeds / "plant_save" / "harvested", plant.Data());
    StreamWriter plantDef;
    plantDef.S32(2);
    plantDef.S32(3);
    Save(seeds / "plant_save" / "template_counts", plantDef.Data());
    // Characters' records: alive and hurt without an animation; dying and dead with one.
    StreamWriter alive;
    alive.U8(0);
    alive.F32(100.0f);
    alive.F32(35.0f);
    alive.U8(0x02);
    alive.U32(0x10);
    alive.U8(0);
    Save(seeds / "character_save" / "alive", alive.Data());
    StreamWriter dead;
    dead.U8(3);
    dead.F32(100.0f);
    dead.F32(0.0f);
    dead.Bytes(deco.Data().data(), deco.Data().size());
    Save(seeds / "character_save" / "dead", dead.Data());
    // NPCs' records: standing, and riding a named mount, each before a character's record.
    StreamWriter standing;
    standing.U8(1);
    standing.U8(0);
    standing.U8(0);
    standing.Bytes(alive.Data().data(), alive.Data().size());
    Save(seeds / "npc_save" / "standing", standing.Data());
    StreamWriter riding;
    riding.U8(0);
    riding.U8(1);
    riding.U8(3);
    for (float f : {1.0f, 2.0f, 3.0f, 0.0f, 0.0f, 0.0f, 1.0f}) riding.F32(f);
    riding.String("Horse1");
    riding.Bytes(dead.Data().data(), dead.Data().size());
    Save(seeds / "npc_save" / "riding_named", riding.Data());

    // Three weapon slots (rounds and five levels each), the owned mask, current and previous.
    StreamWriter weapons;
    for (uint32_t value :
         {6u, 1u, 2u, 0u, 3u, 5u, 8u, 0u, 0u, 0u, 0u, 0u, 1u, 5u, 5u, 0u, 5u, 5u, 5u, 1u, 0u})
        weapons.U32(value);
    Save(seeds / "weapon_save" / "three_slots", weapons.Data());
    // Rounds far outside the clip, below and above.
    StreamWriter strayRounds;
    for (uint32_t value : {0x80000000u, 1u, 2u, 0u, 3u, 5u, 0x7FFFFFFFu, 0u, 0u, 0u, 0u,
                           0u,          5u, 5u, 5u, 0u, 5u, 5u,          5u, 1u, 0u})
        strayRounds.U32(value);
    Save(seeds / "weapon_save" / "stray_rounds", strayRounds.Data());
    // The ambient map's save record: the current map's name.
    StreamWriter ambient;
    ambient.String("sky_map");
    Save(seeds / "ambient_map_save" / "named", ambient.Data());
    // A saved health, then a plain hit, a headshot and a damage over time.
    StreamWriter health;
    health.F32(100.0f);
    health.F32(60.0f);
    const struct {
        float amount, factor;
        uint32_t duration, flags;
    } hits[] = {{12.5f, 1.0f, 0, 0}, {30.0f, 1.5f, 0, 12}, {40.0f, 1.0f, 400, 1}};
    for (const auto& hit : hits) {
        health.F32(hit.amount);
        health.F32(hit.factor);
        health.U32(hit.duration);
        health.U32(hit.flags | 0x00050000u);
    }
    Save(seeds / "receiver_health" / "hits", health.Data());
    // The player's common record: level, experience, rested pool, save time, energy, maximum
    // energy, refill time, health bonus, regeneration time, return slot, five outfit parts, the
    // horse name, then the weapons' and the health's records.
    StreamWriter common;
    for (int32_t value : {2, 40, 7, 1700000000, 3, 5, 1000, 20, 1234, -1, 0, 1, 2, 0, 0})
        common.U32(uint32_t(value));
    common.String("Horse1");
    common.F32(100.0f);
    common.F32(60.0f);
    Save(seeds / "player_progress" / "horse", common.Data());
    // Outfit parts at the ends of the number range.
    StreamWriter strayParts;
    for (int32_t value :
         {2, 40, 7, 1700000000, 3, 5, 1000, 20, 1234, -1, INT32_MAX, INT32_MIN, INT32_MAX, 0, 0})
        strayParts.U32(uint32_t(value));
    strayParts.String("");
    strayParts.F32(100.0f);
    strayParts.F32(60.0f);
    Save(seeds / "player_progress" / "stray_parts", strayParts.Data());
    // The inventory's record: units, free time left and stamp of two entries; coins, cash,
    // capacity; one stack by item name and units. Beside it a timer beyond its period and a
    // stack count the capacity does not allow.
    InventoryBlockWriter inventory;
    inventory.entries = {{30, 0, 0}, {1, 0, 0}};
    inventory.coins = 120;
    inventory.cash = 4;
    inventory.capacity = 6;
    inventory.stacks = {{"Ammo_Box", 3}};
    Save(seeds / "inventory_record" / "stack", inventory.Bytes());
    inventory.entries[1] = {0, 99999999, 12345};
    inventory.stackCountOverride = 7;
    Save(seeds / "inventory_record" / "damaged", inventory.Bytes());
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: %s <gamedata folder> <seeds folder>\n", argv[0]);
        return 2;
    }
    try {
        CopyGameData(argv[1], argv[2]);
        WriteMadeSeeds(argv[2]);
    } catch (const std::exception& error) {
        fprintf(stderr, "make_fuzz_seeds: %s\n", error.what());
        return 1;
    }
    return 0;
}
