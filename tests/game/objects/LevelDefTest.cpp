/*
 * Loads level definitions from records built in memory and checks both what they read and what
 * they pass on to the fog manager, the renderer, the music manager, the sprite bank and the script
 * hooks. The fixture puts the objects that a record links to by id into the level before the
 * definition loads, so the links can resolve. The minimap image depends on the global map layer,
 * which has to be set before loading because it is chosen only then. Fog manager and map layer
 * outlive a single test, so the fixture resets both when it goes.
 */
#include "game/objects/LevelDef.h"

#include "game/objects/FogArea.h"
#include "game/objects/FogManager.h"
#include "game/quests/CurrentMapLayer.h"
#include "game/script/EntityScriptHooks.h"
#include "gui/LoadingScreen.h"
#include "sound/MusicArray.h"
#include "sound/MusicManager.h"
#include "tests/gui/SpriteBankBed.h"
#include "tests/support/RecordingRenderer.h"
#include "tests/world/LevelFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

PropertyValueDesc VectorValue(std::vector<float> floats) {
    PropertyValueDesc v;
    v.floats = std::move(floats);
    return v;
}

// One level with the objects a settings record can link to: a fog area, a music array, an entity
// used as the inside camera and a plain entity that is the wrong kind of target for fog.
struct LevelDefFixture {
    // Links are looked up by id, so the four must differ. The fog test uses 99 as an id that
    // belongs to no object here.
    static constexpr int32_t FogId = 40;
    static constexpr int32_t MusicId = 41;
    static constexpr int32_t CameraId = 42;
    static constexpr int32_t OtherId = 43;

    LevelFixture f;
    // The keys are registered while the members are initialised, after f and before the
    // constructor body calls Install. The property records then refer to them by these numbers.
    int32_t fog = f.S("fog"), playable = f.S("IsPlayable"), day = f.S("DayAmbient");
    int32_t night = f.S("NightAmbient"), layerMap = f.S("LayerMap"), music = f.S("DefaultBGMMusic");
    int32_t cutoff = f.S("DefaultCutoff"), minArea = f.S("MiniMap_MinArea");
    int32_t width = f.S("LevelWidth"), inside = f.S("insideCamera"),
            detail2 = f.S("DetailMap2Material");
    // Raw pointers only until the constructor hands them to Own; from then on f.owned deletes
    // them, and they stay valid for as long as the fixture does.
    FogArea* fogArea = new FogArea;
    MusicArray* musicArray = new MusicArray;
    Entity* camera = nullptr;
    Entity* other = nullptr;

    LevelDefFixture() {
        f.Install();
        Own(fogArea, FogId);
        Own(musicArray, MusicId);
        EntityRecordDesc record;
        record.id = CameraId;
        camera = f.Read(record);
        record.id = OtherId;
        other = f.Read(record);
    }
    // This body runs before f is destroyed, so the fog manager goes while the fog area and its
    // zone still exist. Without the two resets the next test would start with this one's active
    // zone and map layer.
    ~LevelDefFixture() {
        FogManager::DestroyInstance();
        SetCurrentMapLayer(0);
    }
    // Gives an object made by the caller an id, hands it over to f and enters it in the level's
    // entities, where links find it. The record holds nothing but the id, and LoadProperties is
    // not called.
    void Own(Entity* object, int32_t id) {
        EntityRecordDesc record;
        record.id = id;
        EXPECT_TRUE(f.ReadInto(*object, record));
        f.owned.emplace_back(object);
        f.scene.entities.Add(object);
    }
    // The whole settings record; layers are the "LayerMap" values.
    EntityRecordDesc Record(std::vector<int32_t> layers = {0, 1, 2}, int32_t fogLink = FogId) {
        std::vector<PropertyValueDesc> layerValues;
        // The layers become several values of one property, not several properties; an entry's
        // position is the map layer it belongs to.
        for (int32_t layer : layers) layerValues.push_back(IntValue(layer));
        EntityRecordDesc record;
        record.properties = {
            Property(fog, 2, {IntValue(fogLink)}),
            Property(playable, 2, {IntValue(1)}),
            Property(day, 6, {VectorValue({1.0f, 0.5f, 0.0f})}),
            Property(night, 6, {VectorValue({0.0f, 0.2f, 0.4f})}),
            Property(cutoff, 0, {FloatValue(320.0f)}),
            Property(minArea, 0, {FloatValue(60.0f)}),
            Property(width, 0, {FloatValue(2048.0f)}),
            Property(inside, 2, {IntValue(CameraId)}),
            Property(detail2, 2, {IntValue(7)}),
            Property(music, 2, {IntValue(MusicId)}),
            Property(layerMap, 2, layerValues),
        };
        return record;
    }
    // Reads and loads a definition the way a level does. The caller owns the result and must let
    // it go before the fixture, since its links point at objects the fixture owns.
    std::unique_ptr<LevelDef> Load(const EntityRecordDesc& record) {
        auto level = std::make_unique<LevelDef>();
        EXPECT_TRUE(f.ReadInto(*level, record));
        level->LoadProperties();
        return level;
    }
};

} // namespace

TEST(LevelDef, LoadingReadsTheSettingsAndAppliesThemOnce) {
    LevelDefFixture fx;
    // The recording renderer has to be in place before the load, because the ambient colour is
    // applied during it.
    RecordingSystem system;
    MusicManager musicManager;
    std::unique_ptr<LevelDef> level = fx.Load(fx.Record());
    EXPECT_TRUE(level->IsLoaded());
    EXPECT_TRUE(level->IsPlayable());
    // The word holds alpha, red, green and blue from the top byte down. Green is 0.5 * 255 =
    // 127.5, cut to 0x7F; in the night colour 0.2 gives 51 = 0x33 and 0.4 gives 102 = 0x66.
    EXPECT_EQ(level->GetDayAmbient(), 0xFFFF7F00u);
    EXPECT_EQ(level->GetNightAmbient(), 0xFF003366u);
    EXPECT_EQ(system.renderer->ambientColor, 0xFFFF7F00u);
    EXPECT_EQ(level->GetDefaultCutoff(), 320.0f);
    EXPECT_EQ(level->GetMiniMapMinArea(), 60.0f);
    EXPECT_EQ(level->GetLevelWidth(), 2048.0f);
    EXPECT_EQ(level->GetInsideCamera(), fx.camera);
    EXPECT_EQ(level->GetOutsideCamera(), nullptr); // no such key
    EXPECT_EQ(level->GetDetailMapMaterial(2), 7);
    // Each layer value counts from sprite 17, the first minimap image: 0, 1 and 2 become 17, 18
    // and 19. With map layer 0 the first of them is the one shown.
    EXPECT_EQ(level->GetLayerMapSprites(), (std::vector<int32_t>{17, 18, 19}));
    EXPECT_EQ(level->GetMiniMapSprite(), 17);
    EXPECT_EQ(level->GetFogArea(), fx.fogArea);
    ASSERT_NE(fx.fogArea->GetFogZone(), nullptr);
    EXPECT_EQ(FogManager::GetInstance()->GetActiveZone(), fx.fogArea->GetFogZone());
    EXPECT_EQ(level->GetDefaultMusic(), fx.musicArray);
    EXPECT_EQ(musicManager.GetMusicArray(), fx.musicArray);
    EXPECT_TRUE(level->WantsUpdateList());
    EntityScriptHooks* hooks = level->GetScriptHooks();
    ASSERT_NE(hooks, nullptr);
    EXPECT_EQ(hooks->GetOwner(), level.get());

    // The World loads the level definition early and again in its loading pass: the second
    // call neither reads nor applies anything.
    FogManager::GetInstance()->SetActiveZone(nullptr);
    // What the first load applied is wiped, so applying it again would show up. The map layer is
    // changed for the same reason: a new choice of image would give 19 instead of 17.
    system.renderer->ambientColor = 0;
    musicManager.SetMusicArray(nullptr, true, false);
    SetCurrentMapLayer(2);
    level->LoadProperties();
    EXPECT_EQ(FogManager::GetInstance()->GetActiveZone(), nullptr);
    EXPECT_EQ(system.renderer->ambientColor, 0u);
    EXPECT_EQ(musicManager.GetMusicArray(), nullptr);
    EXPECT_EQ(level->GetMiniMapSprite(), 17);
    EXPECT_EQ(level->GetScriptHooks(), hooks);

    level->FireOnStart();
    EXPECT_EQ(hooks->GetFired(),
              (std::vector<EntityScriptHooks::FiredEvent>{{LevelDef::OnStartEvent, nullptr}}));

    // Objects that go leave no link behind.
    level->ForgetObject(fx.other);
    EXPECT_EQ(level->GetInsideCamera(), fx.camera);
    // All three are still alive and owned by f, so it is the call that clears the link and not
    // their destruction.
    for (Entity* gone :
         {fx.camera, static_cast<Entity*>(fx.fogArea), static_cast<Entity*>(fx.musicArray)})
        level->ForgetObject(gone);
    EXPECT_EQ(level->GetInsideCamera(), nullptr);
    EXPECT_EQ(level->GetFogArea(), nullptr);
    EXPECT_EQ(level->GetDefaultMusic(), nullptr);
}

namespace {

class LevelDefSpritesTest : public SpriteBankBed {};

} // namespace

TEST_F(LevelDefSpritesTest, TheMinimapImageLoadsWithTheLevelAndGoesWithItUnlessShown) {
    ASSERT_TRUE(bed.IsValid()) << bed.Error();
    // Sprite 17 is installed as well, so finding it not loaded below means that it was not chosen,
    // not that it was missing.
    for (int32_t entry : {17, 18, LevelDef::MiniGameSprite}) Install(entry, PlainFrames(1, 8, 8));
    for (bool shown : {false, true}) {
        LevelDefFixture fx;
        SetCurrentMapLayer(1);
        LoadingScreen loading;
        // Map layer 1 picks the second value, 1, and so sprite 17 + 1 = 18.
        std::unique_ptr<LevelDef> level = fx.Load(fx.Record({0, 1}));
        ASSERT_EQ(level->GetMiniMapSprite(), 18);
        EXPECT_NE(bank.GetSprite(18), nullptr);
        EXPECT_FALSE(bank.IsLoaded(17));
        EXPECT_NE(bank.GetSprite(LevelDef::MiniGameSprite), nullptr);
        // Small screens take the mini-game sprite's low-resolution texture.
        EXPECT_TRUE(bank.IsLowResolution(LevelDef::MiniGameSprite));
        // The loading screen may still show the image as its background.
        if (shown) loading.SetPreset(18, 0, 0, 0, 1.0f);
        level.reset();
        // Only the minimap image depends on the loading screen: 18 is unloaded in the first round
        // and kept in the second, while the mini-game sprite stays loaded in both.
        EXPECT_EQ(bank.IsLoaded(18), shown) << shown;
        EXPECT_TRUE(bank.IsLoaded(LevelDef::MiniGameSprite));
    }
}

TEST(LevelDef, TheMapLayerSelectsTheMinimapImageAndBadLayersSelectNone) {
    // The map layer is an index into the values, and the value found there is added to 17: 14
    // gives 31, 15 gives 32 and -9 gives 8. The largest int32 plus 17 does not fit in 32 bits, yet
    // has to be refused like the others.
    const struct {
        std::vector<int32_t> layers;
        int32_t mapLayer;
        int32_t sprite;
    } cases[] = {
        {{0, 1, 2}, 0, 17},
        {{0, 1, 2}, 2, 19},
        {{0, 1, 2}, 3, LevelDef::NoMinimapSprite},  // past the values
        {{0, 1, 2}, -1, LevelDef::NoMinimapSprite}, // not a layer
        {{14}, 0, 31},                              // the last minimap image
        {{15}, 0, LevelDef::NoMinimapSprite},       // the bank's null end entry
        {{16}, 0, LevelDef::NoMinimapSprite},       // past the bank's names
        {{-9}, 0, LevelDef::NoMinimapSprite},       // an interface sprite, not a minimap
        {{std::numeric_limits<int32_t>::max()}, 0, LevelDef::NoMinimapSprite},
    };
    for (const auto& c : cases) {
        LevelDefFixture fx;
        SetCurrentMapLayer(c.mapLayer);
        EXPECT_EQ(fx.Load(fx.Record(c.layers))->GetMiniMapSprite(), c.sprite)
            << "layer " << c.mapLayer << ", first value " << (c.layers.empty() ? 0 : c.layers[0]);
    }
}

TEST(LevelDef, OnlyAFogAreaBecomesTheLevelsFog) {
    // OtherId resolves to an entity that is no fog area, and 99 resolves to nothing.
    for (int32_t link : {LevelDefFixture::OtherId, 99}) {
        LevelDefFixture fx;
        fx.fogArea->LoadProperties();
        // The zone is made active by hand so that the test can tell a zone left alone from one
        // replaced or cleared by the bad link.
        FogManager::GetInstance()->SetActiveZoneOf(fx.fogArea);
        ASSERT_NE(fx.fogArea->GetFogZone(), nullptr);
        std::unique_ptr<LevelDef> level = fx.Load(fx.Record({0}, link));
        EXPECT_EQ(level->GetFogArea(), nullptr) << link;
        EXPECT_EQ(FogManager::GetInstance()->GetActiveZone(), fx.fogArea->GetFogZone()) << link;
    }
}

TEST(LevelDef, AmbientColoursAreOpaqueWordsOfTruncatedBytes) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Each component is multiplied by 255 and cut, not rounded: 0.999 gives 254.7 and so 0xFE,
    // 0.004 gives 1.02 and so 1, 0.0039 gives 0.99 and so 0. Out of range, 2.0 gives 510 = 0x1FE,
    // of which 0xFE stays, and -1.0 gives -255, whose low byte is 0x01.
    const struct {
        Vec3 rgb;
        uint32_t word;
    } cases[] = {
        {{1.0f, 0.5f, 0.0f}, 0xFFFF7F00u},
        {{0.0f, 0.0f, 0.0f}, 0xFF000000u},
        {{0.999f, 0.004f, 0.0039f}, 0xFFFE0100u},
        // Out of range components keep their low 8 bits; non-numbers give 0.
        {{2.0f, -1.0f, 1.0f}, 0xFFFE01FFu},
        {{nan, 1e30f, -1e30f}, 0xFF000000u},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LevelDef::ColorWord(c.rgb), c.word)
            << c.rgb.x << " " << c.rgb.y << " " << c.rgb.z;
}
