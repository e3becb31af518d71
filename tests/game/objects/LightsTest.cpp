// The level's lights: the tint lights at the player, the scene's point lights by day and by
// night, the fixed lights' nodes and the ambient maps with their textures and tone values.
#include "game/objects/AmbientMap.h"
#include "game/objects/LensFlare.h"
#include "game/objects/LightDef.h"
#include "game/objects/PointLight.h"

#include "engine/core/FileSystem.h"
#include "engine/core/MemoryStream.h"
#include "scene/graph/RenderScene.h"
#include "scene/models/ModelManager.h"
#include "tests/support/RecordingRenderer.h"
#include "tests/support/TempDir.h"
#include "tests/world/LevelFixture.h"
#include "tools/lib/TgaWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

// Exact equality for the checks (found by argument lookup, so at global scope).
static bool operator==(const Vec3& a, const Vec3& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

namespace {

// Lights and ambient maps read from records, with a recording renderer and a scene to look at
// afterwards. The light lists, the file system, the current ambient texture and the model manager
// are global, so they are set up and taken down around each test.
class LightsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Property keys and the texts used as values are registered alike, and all of them before
        // Install. A test that needs another name has to add it here, as the helpers look names up
        // with at(), which throws for an unknown one.
        for (const char* name :
             {"Type", "enabled", "radius", "lightColor", "UseNightValues", "enabledNight",
              "radiusNight", "lightColorNight", "DiffuseColor", "Tex", "NightTex", "ToneGamma",
              "ToneGammaNight", "ToneLuminance", "ToneLuminanceNight", "DefaultEnabled",
              // texts and object names
              "day.tga", "night.tga", "a.tga", "b.tga", "first", "second", "notAMap"})
            names[name] = f.S(name);
        f.Install();
        PointLight::ClearLists();
        // Starting from a new file system leaves the temporary folder as the only directory
        // mounted, so images come from the test itself.
        FileSystem::DestroyInstance();
        FileSystem::GetInstance()->MountDirectory(PooledString(folder.Path().c_str()),
                                                  PooledString("*"));
        AmbientMapTexture::SetCurrent(&ambientTexture);
    }
    void TearDown() override {
        // The objects go first, while the lists and the ambient texture they may still refer to
        // are there. The pointer to the texture is cleared before the fixture's member dies.
        f.owned.clear();
        PointLight::ClearLists();
        AmbientMapTexture::SetCurrent(nullptr);
        FileSystem::DestroyInstance();
        ModelManager::Destroy(); // the flares' elements, not found here
    }

    PropertyRecordDesc Int(const char* name, int32_t value) {
        return Property(names.at(name), 2, {IntValue(value)});
    }
    PropertyRecordDesc Float(const char* name, float value) {
        return Property(names.at(name), 0, {FloatValue(value)});
    }
    PropertyRecordDesc Floats(const char* name, std::vector<float> values) {
        PropertyValueDesc value;
        value.floats = std::move(values);
        return Property(names.at(name), 6, {value});
    }
    // A text value is not stored as characters but as the number of a registered name, the second
    // argument of IntValue.
    PropertyRecordDesc Text(const char* name, const char* text) {
        return Property(names.at(name), 1, {IntValue(0, names.at(text))});
    }
    // An object of that class read from a record at the position and loaded.
    template <class T>
    T* Load(std::vector<PropertyRecordDesc> properties, Vec3 position = {},
            const char* name = nullptr) {
        // The steps run in the order of a level load: read the record, join the entities, then
        // load the properties. The object is owned by f from the start, and f.owned keeps loading
        // order, which tests use to erase an object by its index.
        EntityRecordDesc record;
        record.position[0] = position.x;
        record.position[1] = position.y;
        record.position[2] = position.z;
        if (name) record.name = names.at(name);
        record.properties = std::move(properties);
        auto* object = new T;
        f.owned.emplace_back(object);
        EXPECT_TRUE(f.ReadInto(*object, record));
        f.scene.entities.Add(object);
        object->LoadProperties();
        return object;
    }
    // An enabled tint light without night values of its own, so what is given here holds at night
    // too.
    PointLight* Tint(Vec3 at, float radius, std::vector<float> colour) {
        return Load<PointLight>({Int("Type", 0), Int("enabled", 1), Float("radius", radius),
                                 Floats("lightColor", colour), Int("UseNightValues", 0)},
                                at);
    }
    // Writes an image of one texel, so every point of the map has the same colour. The file system
    // must rescan before it can find a file added after mounting.
    void WriteImage(const std::string& name, uint8_t red) {
        TgaImageDescription image;
        image.texels = {Rgba8{red, 0, 0, 255}};
        const std::vector<uint8_t> bytes = BuildTga(image);
        folder.Write(name, std::string(bytes.begin(), bytes.end()));
        FileSystem::GetInstance()->RescanAll();
    }
    // The red byte of the ambient texture inside the map; 255 without texels.
    int AmbientRed() const {
        // Undoes the scaling of a byte by 0.003922, roughly 1/255: a red of 10 is read as 0.03922
        // and comes back as 10. Rounding absorbs the small error.
        return int(std::lround(ambientTexture.GetColorAt({0.5f, 0.5f, 0}).x / 0.003922f));
    }

    RecordingSystem system;
    // Must stay below system, since members are initialised in the order of declaration and this
    // refers to system's renderer.
    RecordingRenderer& renderer = *system.renderer;
    RenderScene scene;
    LevelFixture f;
    TempDir folder;
    AmbientMapTexture ambientTexture;
    std::map<std::string, int32_t> names;
};

// Compares by component; a tolerance of 0 demands equal values.
void ExpectColour(const Vec3& got, const Vec3& want, float tolerance, const char* what) {
    EXPECT_NEAR(got.x, want.x, tolerance) << what;
    EXPECT_NEAR(got.y, want.y, tolerance) << what;
    EXPECT_NEAR(got.z, want.z, tolerance) << what;
}

TEST_F(LightsTest, TintLightsMultiplyTheirColoursTowardsTheirCentres) {
    PointLight* red = Tint({0, 0, 0}, 10, {1, 0, 0, 1});
    PointLight* green = Tint({100, 0, 0}, 10, {0, 1, 0, 1});
    Tint({100, 0, 0}, 10, {1, 0, 0, 1}); // over the green one
    // The square of -10 is 100, the same as for a radius of 10, so the squared radius alone cannot
    // show that this light reaches nothing.
    PointLight* negative = Tint({-200, 0, 0}, -10, {0, 0, 0, 1});
    Tint({200, 0, 0}, 0, {0, 0, 0, 1});
    EXPECT_EQ(PointLight::tintLights.size(), 5u);
    // Within its radius a light blends from white at the edge to its own colour at the centre, and
    // the results are multiplied. Red at half the radius gives {1, 0.5, 0.5}; at {100, 0, 0} green
    // times red gives black. The wider tolerance applies where the distance is neither zero nor
    // out of reach.
    struct Case {
        const char* what;
        Vec3 player;
        Vec3 tint;
        float tolerance;
    } cases[] = {
        {"out of reach", {50, 0, 0}, {1, 1, 1}, 0},
        {"at the red centre", {0, 0, 0}, {1, 0, 0}, 1e-5f},
        {"half the radius out", {0, 5, 0}, {1, 0.5f, 0.5f}, 0.06f},
        {"just inside the radius", {0, 0, 9.99f}, {1, 1, 1}, 0.06f},
        {"red over green", {100, 0, 0}, {0, 0, 0}, 1e-5f},
        {"a radius below 0 reaches nothing", {-200, 0, 0}, {1, 1, 1}, 0},
        {"a radius of 0 reaches nothing", {200, 0, 0}, {1, 1, 1}, 0},
    };
    for (const Case& c : cases) {
        const Vec3 tint = PointLight::ComputeLightAt(c.player);
        ExpectColour(tint, c.tint, c.tolerance, c.what);
        // The result goes to the renderer on each call, plain white included, so a tint does not
        // linger once the player has left the light.
        EXPECT_TRUE(renderer.colorOverride);
        EXPECT_EQ(renderer.overrideColor, tint) << c.what;
    }
    EXPECT_EQ(negative->radiusSq[0], 100.0f);

    // A disabled light, or one off at this time of day, is skipped.
    red->SetEnabled(false);
    ExpectColour(PointLight::ComputeLightAt({0, 0, 0}), {1, 1, 1}, 0, "disabled");
    red->SetEnabled(true);
    LensFlare flare;
    // Only the night flag is cleared, so the light would still count by day. The pair at x = 100
    // took over its day values for the night and goes on tinting.
    red->enabledAt[PointLight::Night] = false;
    flare.SetDaytime(false);
    ExpectColour(PointLight::ComputeLightAt({0, 0, 0}), {1, 1, 1}, 0, "off at night");
    ExpectColour(PointLight::ComputeLightAt({100, 0, 0}), {0, 0, 0}, 0, "on at night");
    (void)green;
}

TEST_F(LightsTest, NightValuesAreReadOnlyWhenAskedForAndTypesChooseTheList) {
    // Day and night differ in every value here, so a mix-up of the two sets would be noticed.
    PointLight* both = Load<PointLight>(
        {Int("Type", 1), Int("enabled", 0), Float("radius", 4),
         Floats("lightColor", {1, 0, 0, 0.5f}), Int("UseNightValues", 1), Int("enabledNight", 1),
         Float("radiusNight", 8), Floats("lightColorNight", {0, 0, 1, 1})});
    // The night properties are present but must be ignored: with UseNightValues 0 the night radius
    // is 3, not 99, and the light stays enabled.
    PointLight* same = Load<PointLight>(
        {Int("Type", 1), Int("enabled", 1), Float("radius", 3), Floats("lightColor", {0, 1, 0, 1}),
         Int("UseNightValues", 0), Int("enabledNight", 0), Float("radiusNight", 99)},
        {5, 6, 7});
    PointLight* odd =
        Load<PointLight>({Int("Type", 2), Int("enabled", 1), Float("radius", 3),
                          Floats("lightColor", {0, 1, 0, 1}), Int("UseNightValues", 0)});
    EXPECT_FALSE(both->enabledAt[0]);
    EXPECT_TRUE(both->enabledAt[1]);
    EXPECT_EQ(both->radiusSq[1], 64.0f);
    EXPECT_EQ(both->lightColor[1], (Vec3{0, 0, 1}));
    EXPECT_TRUE(same->enabledAt[1]);
    EXPECT_EQ(same->radius[1], 3.0f);
    EXPECT_EQ(PointLight::sceneLights, (std::vector<PointLight*>{both, same}));
    EXPECT_TRUE(PointLight::tintLights.empty());
    (void)odd;

    // Only the light enabled by day lit the scene at load, as a point light of its own.
    ASSERT_EQ(scene.GetLightData().size(), 1u);
    const LightDescription& lit = scene.GetLightData()[0];
    EXPECT_EQ(lit.type, UnculledPointLightType);
    EXPECT_EQ(lit.position, (Vec3{5, 6, 7}));
    EXPECT_EQ(lit.range, 3.0f);
    // The colour travels in the ambient part, and the diffuse part stays black.
    EXPECT_EQ(lit.ambient, (Vec3{0, 1, 0}));
    EXPECT_EQ(lit.diffuse, (Vec3{}));
    EXPECT_EQ(lit.attenuation, (Vec3{1, 1, 1}));

    // A destroyed light leaves its list.
    f.scene.entities.Remove(same);
    f.owned.erase(f.owned.begin() + 1);
    EXPECT_EQ(PointLight::sceneLights, (std::vector<PointLight*>{both}));
}

TEST_F(LightsTest, TheFixedLightsNodeJoinsTheSceneWhileEnabledAndShown) {
    struct Case {
        Vec3 diffuse;
        Vec3 stored;
    } cases[] = {{{255, 128, 0}, {1.0001f, 0.502f, 0}},
                 {{1, 0.5f, 0}, {0.0039f, 0, 0}},
                 {{256, 511, -1}, {0, 1.0001f, 1.0001f}}};
    for (const Case& c : cases) {
        auto* light = Load<LightDef>(
            {Floats("DiffuseColor", {c.diffuse.x, c.diffuse.y, c.diffuse.z})}, {1, 2, 3});
        ExpectColour(light->node.description.diffuse, c.stored, 1e-4f, "diffuse");
        ExpectColour(light->node.description.ambient, {1.0001f, 1.0001f, 1.0001f}, 1e-4f, "white");
        EXPECT_EQ(light->node.description.type, 0);
    }
    // The first light loaded is also the first in the scene, until it is switched off and on
    // again.
    auto* sun = static_cast<LightDef*>(f.owned.front().get());
    EXPECT_EQ(scene.GetLight(0), &sun->node);
    sun->SetEnabled(false);
    EXPECT_NE(scene.GetLight(0), &sun->node);
    sun->SetEnabled(true);
    sun->SetHidden(true);
    // Hiding takes the node out of the scene without touching the enabled flag, so showing the
    // light is enough to bring it back.
    EXPECT_TRUE(sun->IsEnabled());
    for (size_t i = 0; i < 3; ++i) EXPECT_NE(scene.GetLight(i), &sun->node);
    sun->SetHidden(false);
    // Three lights were loaded, so three slots cover them. The node may return in another slot
    // than it left, so each is searched.
    bool back = false;
    for (size_t i = 0; i < 3; ++i) back = back || scene.GetLight(i) == &sun->node;
    EXPECT_TRUE(back);
}

TEST_F(LightsTest, TheDayNightSwitchRebuildsTheLightsAndReloadsTheAmbientMapOnlyOnAChange) {
    WriteImage("day.tga", 10);
    WriteImage("night.tga", 20);
    LensFlare flare;
    flare.look.dayAmbient = 0xFF112233;
    flare.look.nightAmbient = 0xFF445566;
    // This light shines only by day with range 4, the next only by night with range 6. One light
    // in the scene is therefore right at both times, and its range tells which of them it is.
    Load<PointLight>({Int("Type", 1), Int("enabled", 1), Float("radius", 4),
                      Floats("lightColor", {1, 0, 0, 1}), Int("UseNightValues", 1),
                      Int("enabledNight", 0), Float("radiusNight", 8),
                      Floats("lightColorNight", {0, 0, 1, 1})});
    Load<PointLight>({Int("Type", 1), Int("enabled", 0), Float("radius", 5),
                      Floats("lightColor", {0, 1, 0, 1}), Int("UseNightValues", 1),
                      Int("enabledNight", 1), Float("radiusNight", 6),
                      Floats("lightColorNight", {0, 1, 1, 1})});
    auto* map = Load<AmbientMap>(
        {Text("Tex", "day.tga"), Text("NightTex", "night.tga"), Floats("ToneGamma", {1, 2, 3}),
         Floats("ToneGammaNight", {4, 5, 6}), Floats("ToneLuminance", {0.1f, 0.2f, 0.3f}),
         Floats("ToneLuminanceNight", {0.4f, 0.5f, 0.6f})});
    EXPECT_EQ(AmbientMap::GetCurrent(), map);
    EXPECT_EQ(AmbientRed(), 10);
    EXPECT_EQ(renderer.toneGamma, (Vec3{1, 2, 3}));
    ASSERT_EQ(scene.GetLightData().size(), 1u);

    // The same flag again: nothing is rebuilt or reloaded.
    renderer.toneGamma = {};
    // The results of loading are wiped, so a rebuild or reload caused by the unchanged flag would
    // be seen.
    scene.ClearLightData();
    flare.SetDaytime(true);
    // Still 0 although the day ambient was set above: filling in the look sends nothing to the
    // renderer, only a real switch does.
    EXPECT_EQ(renderer.sunAmbient, 0u);
    EXPECT_TRUE(scene.GetLightData().empty());
    EXPECT_EQ(renderer.toneGamma, (Vec3{}));

    flare.SetDaytime(false);
    // A change passes on the night ambient, rebuilds the scene's lights from the night values and
    // reloads the map's texture and tone values.
    EXPECT_EQ(renderer.sunAmbient, 0xFF445566u);
    EXPECT_EQ(renderer.sun, (Vec3{}));
    ASSERT_EQ(scene.GetLightData().size(), 1u);
    EXPECT_EQ(scene.GetLightData()[0].range, 6.0f);
    EXPECT_EQ(scene.GetLightData()[0].ambient, (Vec3{0, 1, 1}));
    EXPECT_EQ(AmbientRed(), 20);
    EXPECT_EQ(renderer.toneLuminance, (Vec3{0.4f, 0.5f, 0.6f}));
    EXPECT_EQ(renderer.toneGamma, (Vec3{4, 5, 6}));

    flare.SetDaytime(true);
    EXPECT_EQ(renderer.sunAmbient, 0xFF112233u);
    ASSERT_EQ(scene.GetLightData().size(), 1u);
    EXPECT_EQ(scene.GetLightData()[0].range, 4.0f);
    EXPECT_EQ(AmbientRed(), 10);
}

TEST_F(LightsTest, TheLastAmbientMapLoadedDecidesAndDisablingUnloadsOnlyTheCurrentOne) {
    WriteImage("a.tga", 30);
    WriteImage("b.tga", 40);
    // The same image serves day and night, so the red value tells which map is shown whatever the
    // time of day.
    auto* first = Load<AmbientMap>({Text("Tex", "a.tga"), Text("NightTex", "a.tga")}, {}, "first");
    EXPECT_EQ(AmbientRed(), 30);
    auto* second = Load<AmbientMap>(
        {Text("Tex", "b.tga"), Text("NightTex", "b.tga"), Int("DefaultEnabled", 0)}, {}, "second");
    // Starting disabled, the last one is current but shows no texture.
    EXPECT_EQ(AmbientMap::GetCurrent(), second);
    EXPECT_FALSE(ambientTexture.HasTexels());
    EXPECT_TRUE(second->IsEnabled()); // its own flag is not touched
    // Enabling a map makes it the current one and loads its texture, which takes the place from
    // the second map.
    first->SetEnabled(true);
    EXPECT_EQ(AmbientRed(), 30);
    second->SetEnabled(false); // not the current one: the texture stays
    EXPECT_TRUE(ambientTexture.HasTexels());

    // The map is placed over the object's x and y and scale.
    EntityRecordDesc record;
    record.position[0] = 100;
    record.position[1] = 200;
    record.scale[0] = 4;
    record.scale[1] = 8;
    auto* placed = new AmbientMap;
    f.owned.emplace_back(placed);
    ASSERT_TRUE(f.ReadInto(*placed, record));
    placed->LoadProperties();
    // The offset is the negated position and the scale the reciprocal of the object's: 4 becomes
    // 0.25 and 8 becomes 0.125.
    EXPECT_EQ(placed->mapOffset.x, -100.0f);
    EXPECT_EQ(placed->mapOffset.y, -200.0f);
    EXPECT_EQ(placed->mapScale.x, 0.25f);
    EXPECT_EQ(placed->mapScale.y, 0.125f);
}

TEST_F(LightsTest, ASavedGameRestoresTheCurrentAmbientMapByNameWithoutReloading) {
    WriteImage("a.tga", 30);
    auto* first = Load<AmbientMap>({Text("Tex", "a.tga"), Text("NightTex", "a.tga")}, {}, "first");
    auto* second =
        Load<AmbientMap>({Text("Tex", "a.tga"), Text("NightTex", "a.tga")}, {}, "second");
    // An object that has a name but is no ambient map, for the record that names it below.
    Load<PointLight>({Int("Type", 0)}, {}, "notAMap");
    // Makes the given map current and returns the bytes of a save. Enabling also loads the
    // texture, so it is unloaded again before the restores are checked.
    const auto saved = [&](AmbientMap* current) {
        current->SetEnabled(true);
        MemoryStream stream;
        EXPECT_EQ(first->Save(stream), 1); // any map writes the current one's name
        return std::vector<uint8_t>(stream.SpanBytes(), stream.SpanBytes() + stream.SpanSize());
    };
    // Taken while the first map is current. The call after it makes the second one current, so
    // restoring this record has to change something.
    const std::vector<uint8_t> firstRecord = saved(first);
    saved(second);
    ambientTexture.Unload();
    // A record is a two-byte length, low byte first, followed by the name without a terminator. An
    // unknown name or one of another kind of object still loads, but leaves no current map. The
    // last record promises 9 characters and holds 2, so reading it fails.
    const struct {
        std::vector<uint8_t> record;
        AmbientMap* current;
        bool ok;
    } cases[] = {
        {firstRecord, first, true},
        {{3, 0, 'f', 'o', 'o'}, nullptr, true},
        {{7, 0, 'n', 'o', 't', 'A', 'M', 'a', 'p'}, nullptr, true},
        {{9, 0, 'f', 'i'}, nullptr, false},
    };
    for (const auto& c : cases) {
        // Puts the second map back as the current one before each case, so the outcome comes from
        // the record and not from the case before. After a failed load the current map is not
        // checked.
        second->SetEnabled(true);
        ambientTexture.Unload();
        MemoryStream in(c.record.data(), uint32_t(c.record.size()), PooledString("save"));
        EXPECT_EQ(second->Load(in), c.ok);
        if (c.ok) {
            EXPECT_EQ(AmbientMap::GetCurrent(), c.current);
        }
        EXPECT_FALSE(ambientTexture.HasTexels()); // the texture follows at the next switch
    }
    // The current map going leaves none.
    first->SetEnabled(true);
    // Removed from the entities before it is destroyed, as the list does not own it. It was loaded
    // first, so it is at the front of f.owned.
    f.scene.entities.Remove(first);
    f.owned.erase(f.owned.begin());
    EXPECT_EQ(AmbientMap::GetCurrent(), nullptr);
}

} // namespace
