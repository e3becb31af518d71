// The fog zones of a level: what a fog area reads into its zone, and how the fog manager blends
// the zones by their distance from the camera into the renderer's fog.
#include "game/objects/FogManager.h"

#include "game/objects/FogArea.h"
#include "game/objects/LensFlare.h"
#include "scene/graph/RenderScene.h"
#include "scene/models/ModelManager.h"
#include "tests/support/RecordingRenderer.h"
#include "tests/world/LevelFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

// Exact equality for the checks (found by argument lookup, so at global scope).
static bool operator==(const Vec3& a, const Vec3& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

namespace {

// A zone at a place with one set of values for day and night.
FogZone Zone(Vec3 position, float nearValue, float farValue, uint32_t colour, float density = 0.5f,
             float nearDensity = 0.25f) {
    FogZone zone;
    zone.position = position;
    zone.facing = {1, 0, 0};
    // Day and night get the same values, so tests using this helper need not care which slot is
    // blended, unless they change one afterwards.
    for (int s = 0; s < FogZone::SlotCount; ++s) {
        zone.SetDistances(s, nearValue, farValue);
        zone.colour[s] = colour;
        zone.density[s] = density;
        zone.nearDensity[s] = nearDensity;
    }
    // The cutoff starts equal to the far distance; the draw distance test overwrites it to tell
    // the two apart.
    zone.cutoff = farValue;
    return zone;
}

// The fog manager is a single shared instance that holds pointers to zones it does not own. Each
// test therefore starts from a fresh manager, and a zone must stay at its address for as long as
// the manager is updated.
class FogManagerTest : public ::testing::Test {
protected:
    void TearDown() override {
        FogManager::DestroyInstance();
        ModelManager::Destroy(); // the flares' elements, not found here
    }

    // The zones registered in order; the first is the active one.
    FogManager& Register(std::vector<FogZone>& zones) {
        FogManager& fog = *FogManager::GetInstance();
        // The manager stores these addresses, so the vector must not grow or be moved from after
        // this call. It must also hold at least one zone, since the first is made active.
        for (FogZone& zone : zones) fog.AddZone(&zone);
        fog.SetActiveZone(&zones[0]);
        return fog;
    }

    RecordingSystem system;
    // Bound to the renderer inside system, so system has to be declared first.
    RecordingRenderer& renderer = *system.renderer;
};

TEST_F(FogManagerTest, WithoutAnActiveZoneTheRendererKeepsItsFog) {
    FogZone zone = Zone({}, 10, 20, 0xFF102030);
    FogManager& fog = *FogManager::GetInstance();
    fog.AddZone(&zone);
    // The arguments are the camera's position and its forward direction.
    fog.Update({}, {0, 1, 0});
    EXPECT_EQ(renderer.fogCount, 0);
    // An object that is no fog area, and null, leave the active zone as it is.
    Entity plain;
    fog.SetActiveZoneOf(&plain);
    fog.SetActiveZoneOf(nullptr);
    EXPECT_EQ(fog.GetActiveZone(), nullptr);
}

TEST_F(FogManagerTest, AloneTheActiveZonePassesThroughWhereverTheCameraIs) {
    // The zone lies 5000 away with a far distance of 20, so an ordinary zone here would weigh
    // nothing. The active one still gets the full weight and is moved to the camera.
    std::vector<FogZone> zones = {Zone({5000, 0, 0}, 10, 20, 0xFF102030, 0.5f, 0.25f)};
    FogManager& fog = Register(zones);
    fog.Update({1, 2, 3}, {0, 1, 0});
    EXPECT_EQ(zones[0].position, (Vec3{1, 2, 3})); // follows the camera
    EXPECT_FLOAT_EQ(zones[0].weightParams, 1.0f);
    EXPECT_EQ(renderer.fogEnabled, 1);
    EXPECT_EQ(renderer.fog.colour, 0xFF102030u);
    EXPECT_EQ(renderer.fog.flag, 1);
    EXPECT_FLOAT_EQ(renderer.fog.start, 10.0f);
    EXPECT_FLOAT_EQ(renderer.fog.end, 20.0f);
    EXPECT_FLOAT_EQ(renderer.fog.nearDensity, 0.25f);
    EXPECT_FLOAT_EQ(renderer.fog.density, 0.5f);
}

TEST_F(FogManagerTest, ZonesWeighByTheSquaredDistanceAndTheActiveOneFillsTheRest) {
    // Zones near 10, far 20 (squares 100 and 400) at x = 0 and x = 100; the active zone's
    // values are start 1000 and end 3000, each other zone's 10 and 20.
    struct Case {
        const char* what;
        std::vector<Vec3> others;
        Vec3 camera;
        // With d the distance to the camera, a zone weighs (400 - d²) / (400 - 100), held between
        // 0 and 1. At d² = 250 that is 150 / 300 = 0.5. The active zone takes what is left up to
        // 1. If the others add up to more than 1 they are scaled down: two full weights become 0.5
        // each and leave the active zone 0.
        std::vector<float> weights; // the active zone first, after normalisation
    } cases[] = {
        {"at the near distance", {{10, 0, 0}}, {}, {0, 1}},
        {"at the far distance", {{20, 0, 0}}, {}, {1, 0}},
        {"halfway in squares", {{std::sqrt(250.0f), 0, 0}}, {}, {0.5f, 0.5f}},
        {"two of one half",
         {{std::sqrt(250.0f), 0, 0}, {-std::sqrt(250.0f), 0, 0}},
         {},
         {0, 0.5f, 0.5f}},
        {"two in their near ranges", {{1, 0, 0}, {0, 1, 0}}, {}, {0, 0.5f, 0.5f}},
        {"beyond the far distance", {{21, 0, 0}}, {}, {1, 0}},
    };
    for (const Case& c : cases) {
        std::vector<FogZone> zones = {Zone({}, 1000, 3000, 0xFF000000, 0, 0)};
        for (const Vec3& place : c.others) zones.push_back(Zone(place, 10, 20, 0xFF000000, 0, 0));
        FogManager& fog = Register(zones);
        fog.Update(c.camera, {0, 1, 0});
        float start = 0, end = 0;
        for (size_t i = 0; i < zones.size(); ++i) {
            EXPECT_NEAR(zones[i].weightParams, c.weights[i], 1e-4f) << c.what << " zone " << i;
            EXPECT_FLOAT_EQ(zones[i].weightColour, zones[i].weightParams) << c.what;
            // The expected fog is the weighted sum of the zones' distances. For the halfway case
            // the start is 0.5 * 1000 + 0.5 * 10 = 505 and the end is 0.5 * 3000 + 0.5 * 20 =
            // 1510.
            start += c.weights[i] * (i == 0 ? 1000.0f : 10.0f);
            end += c.weights[i] * (i == 0 ? 3000.0f : 20.0f);
        }
        EXPECT_NEAR(renderer.fog.start, start, 0.05f) << c.what;
        EXPECT_NEAR(renderer.fog.end, end, 0.1f) << c.what;
        // The zones vector ends with this iteration while the manager still points into it, so the
        // next case needs a new manager.
        FogManager::DestroyInstance();
    }
}

TEST_F(FogManagerTest, AFarDistanceBelowTheNearOneAndADisabledZoneNeverContribute) {
    // The camera stands at the centre of all three zones. Without the exclusions the second and
    // third would be at full weight and leave the active zone nothing; instead the active zone's
    // colour and start come through unchanged.
    std::vector<FogZone> zones = {Zone({}, 100, 200, 0xFF0000FF), Zone({}, 20, 10, 0xFFFF0000),
                                  Zone({}, 10, 20, 0xFF00FF00)};
    zones[2].enabled = 0;
    FogManager& fog = Register(zones);
    fog.Update({}, {0, 1, 0});
    EXPECT_FLOAT_EQ(zones[0].weightParams, 1.0f);
    EXPECT_EQ(zones[1].weightParams, 0.0f);
    EXPECT_EQ(zones[2].weightParams, 0.0f);
    EXPECT_EQ(renderer.fog.colour, 0xFF0000FFu);
    EXPECT_FLOAT_EQ(renderer.fog.start, 100.0f);
}

TEST_F(FogManagerTest, TheBackSideColourFollowsTheCamerasHorizontalView) {
    struct Case {
        const char* what;
        Vec3 forward;
        uint32_t colour;
    } cases[] = {
        {"along the facing", {1, 0, 0}, 0xFFC86400},
        {"against it", {-1, 0, 0}, 0xFF0064C8},
        {"across it", {0, 1, 0}, 0xFF646464},
        {"looking down along it", {0.6f, 0, -0.8f}, 0xFFA06428},
    };
    for (const Case& c : cases) {
        std::vector<FogZone> zones = {Zone({}, 10, 20, 0xFFC86400)};
        // Only the day slot gets a back colour, so the expected colours hold only while day values
        // are blended.
        zones[0].backColour[FogZone::Day] = 0xFF0064C8;
        zones[0].hasBack[FogZone::Day] = 1;
        FogManager& fog = Register(zones);
        fog.Update({}, c.forward);
        EXPECT_EQ(renderer.fog.colour, c.colour)
            << c.what << std::hex << " " << renderer.fog.colour;
        FogManager::DestroyInstance();
    }
}

TEST_F(FogManagerTest, TheLargestCutoffOfTheBlendedZonesBecomesTheScenesDrawDistance) {
    RenderScene scene;
    scene.cullDistance = 500;
    // With the camera at the origin, the second and third zones contribute and the larger of their
    // cutoffs, 900, wins. The fourth has a cutoff of 2000 but lies 5000 away, beyond its far
    // distance, so it is not counted.
    std::vector<FogZone> zones = {Zone({}, 10, 20, 0), Zone({}, 10, 900, 0), Zone({}, 10, 700, 0),
                                  Zone({5000, 0, 0}, 10, 2000, 0)};
    zones[0].cutoff = 5000; // the active zone's own cutoff is not counted
    FogManager& fog = Register(zones);
    fog.Update({}, {0, 1, 0});
    EXPECT_EQ(scene.cullDistance, 900.0f);
    // Alone, the active zone leaves the draw distance as it was.
    std::vector<FogZone> alone = {Zone({}, 10, 20, 0)};
    // Drops the four earlier zones, which would otherwise still take part in the blend.
    FogManager::DestroyInstance();
    scene.cullDistance = 500;
    Register(alone).Update({}, {0, 1, 0});
    EXPECT_EQ(scene.cullDistance, 500.0f);
}

// Fog areas as the level loads them.
class FogAreaTest : public FogManagerTest {
protected:
    // Creates an area owned by the level fixture and returns a plain pointer to it. The record
    // must be read before LoadProperties, which takes its values from there. A null rotation keeps
    // the record's default.
    FogArea* Load(std::vector<PropertyRecordDesc> properties, const float rotation[4] = nullptr) {
        EntityRecordDesc record;
        record.position[0] = 7;
        if (rotation)
            for (int i = 0; i < 4; ++i) record.rotation[i] = rotation[i];
        record.properties = std::move(properties);
        auto* area = new FogArea;
        f.owned.emplace_back(area);
        EXPECT_TRUE(f.ReadInto(*area, record));
        area->LoadProperties();
        return area;
    }
    PropertyRecordDesc Float(const char* name, float value) {
        return Property(names.at(name), 0, {FloatValue(value)});
    }
    PropertyRecordDesc Bool(const char* name, bool value) {
        return Property(names.at(name), 2, {IntValue(value ? 1 : 0)});
    }
    PropertyRecordDesc Colour(const char* name, std::vector<float> rgba) {
        PropertyValueDesc value;
        // All four components go into one property value, not into four values as the cover edges
        // do.
        value.floats = std::move(rgba);
        return Property(names.at(name), 6, {value});
    }
    void SetUp() override {
        // A name missing from this list makes the property helpers throw from names.at. The names
        // are registered before Install, as in the other level fixtures.
        for (const char* name : {"nearDistance", "farDistance", "nearDensity", "fogColor",
                                 "fogColorBackside", "hasBacksideColor", "UseNightValues",
                                 "nearDistanceNight", "farDistanceNight", "nearDensityNight",
                                 "fogColorNight", "fogColorBacksideNight", "hasBacksideColorNight"})
            names[name] = f.S(name);
        f.Install();
    }
    std::vector<PropertyRecordDesc> Day() {
        // The fourth component of "fogColor" is no transparency: 0.75 ends up as the zone's
        // density.
        return {Float("nearDistance", 10),
                Float("farDistance", 30),
                Float("nearDensity", 0.2f),
                Colour("fogColor", {1, 0.5f, 0, 0.75f}),
                Colour("fogColorBackside", {0, 0, 1, 1}),
                Bool("hasBacksideColor", true)};
    }

    // Destroyed with the test object, after TearDown has run, so areas still owned here outlive
    // the manager instance.
    LevelFixture f;
    std::map<std::string, int32_t> names;
};

TEST_F(FogAreaTest, DayValuesAreReadOnceAndTheNightCopiesThemUnlessItHasItsOwn) {
    std::vector<PropertyRecordDesc> withNight = Day();
    for (PropertyRecordDesc p :
         {Bool("UseNightValues", true), Float("nearDistanceNight", 5),
          Float("farDistanceNight", 50), Float("nearDensityNight", 0.4f),
          Colour("fogColorNight", {0, 0, 0.5f, 0.25f}),
          Colour("fogColorBacksideNight", {1, 1, 1, 1}), Bool("hasBacksideColorNight", false)})
        withNight.push_back(p);
    FogArea* plain = Load(Day());
    FogArea* night = Load(withNight);
    const FogZone& a = *plain->GetFogZone();
    EXPECT_EQ(a.position, (Vec3{7, 0, 0}));
    // Components are scaled by 255 and cut off, not rounded: 0.5 gives 127.5 and so 0x7F. The top
    // byte is 0xFF whatever the fourth component was.
    EXPECT_EQ(a.colour[0], 0xFFFF7F00u);
    EXPECT_EQ(a.backColour[0], 0xFF0000FFu);
    EXPECT_FLOAT_EQ(a.density[0], 0.75f);
    EXPECT_FLOAT_EQ(a.nearSq[0], 100.0f);
    EXPECT_FLOAT_EQ(a.farSq[0], 900.0f);
    EXPECT_EQ(a.cutoff, 30.0f);
    // No night values were given, so slot 1 must equal slot 0.
    for (int s : {0, 1}) {
        EXPECT_EQ(a.colour[s], 0xFFFF7F00u);
        EXPECT_EQ(a.hasBack[s], 1);
        EXPECT_FLOAT_EQ(a.nearDensity[s], 0.2f);
        EXPECT_FLOAT_EQ(a.farDistance[s], 30.0f);
    }
    const FogZone& b = *night->GetFogZone();
    EXPECT_EQ(b.colour[1], 0xFF00007Fu);
    EXPECT_FLOAT_EQ(b.density[1], 0.25f);
    EXPECT_FLOAT_EQ(b.nearSq[1], 25.0f);
    EXPECT_EQ(b.hasBack[1], 0);
    // The night's far distance of 50 exceeds the day's 30 and sets the one cutoff both slots
    // share.
    EXPECT_EQ(b.cutoff, 50.0f);
    EXPECT_EQ(b.colour[0], 0xFFFF7F00u);

    FogZone* zone = plain->GetFogZone();
    // A second load must neither replace the zone, whose address the manager holds, nor register
    // it twice; the list below would show a duplicate.
    plain->LoadProperties(); // the level definition may have loaded it first
    EXPECT_EQ(plain->GetFogZone(), zone);
    EXPECT_EQ(FogManager::GetInstance()->GetZones(),
              (std::vector<FogZone*>{zone, night->GetFogZone()}));
}

TEST_F(FogAreaTest, TheFacingIsTheFirstRowOfTheAreasRotation) {
    // A zero rotation gives the vector unnormalised: (1, 0, 0) as it happens.
    const float s = std::sqrt(0.5f);
    const struct {
        float rotation[4];
        Vec3 facing;
    } cases[] = {{{0, 0, 0, 1}, {1, 0, 0}},
                 {{0, 0, s, s}, {0, -1, 0}},
                 {{0, s, 0, s}, {0, 0, 1}},
                 {{0, 0, 0, 0}, {1, 0, 0}}};
    for (const auto& c : cases) {
        const Vec3 facing = Load(Day(), c.rotation)->GetFogZone()->facing;
        EXPECT_NEAR(facing.x, c.facing.x, 1e-5f);
        EXPECT_NEAR(facing.y, c.facing.y, 1e-5f);
        EXPECT_NEAR(facing.z, c.facing.z, 1e-5f);
    }
}

TEST_F(FogAreaTest, WithoutNightValuesTheNightBlendIsTheDayBlend) {
    FogArea* active = Load(Day());
    // This zone differs from the active one in every value, so a night slot left unfilled would
    // show up in the blend.
    Load({Float("nearDistance", 100), Float("farDistance", 300), Float("nearDensity", 0.6f),
          Colour("fogColor", {0, 1, 0, 0.1f}), Colour("fogColorBackside", {0, 0, 0, 0}),
          Bool("hasBacksideColor", false)});
    FogManager& fog = *FogManager::GetInstance();
    fog.SetActiveZoneOf(active);
    EXPECT_EQ(fog.GetActiveZone(), active->GetFogZone());
    LensFlare flare;
    // Both areas lie at x = 7, so the camera is 143 away, between the second zone's 100 and 300.
    // Its weight is (90000 - 20449) / 80000, about 0.87, so both zones contribute. The slanted
    // view brings in the active zone's back colour as well.
    fog.Update({150, 0, 0}, {0.6f, 0.8f, 0});
    // A copy, because the next update overwrites the renderer's settings.
    const RecordingRenderer::FogSettings day = renderer.fog;
    // The switch to night goes through the flare, not through the manager, so the flare has to
    // exist during the update.
    flare.SetDaytime(false);
    fog.Update({150, 0, 0}, {0.6f, 0.8f, 0});
    EXPECT_EQ(renderer.fog.colour, day.colour);
    EXPECT_FLOAT_EQ(renderer.fog.start, day.start);
    EXPECT_FLOAT_EQ(renderer.fog.end, day.end);
    EXPECT_FLOAT_EQ(renderer.fog.nearDensity, day.nearDensity);
    EXPECT_FLOAT_EQ(renderer.fog.density, day.density);
}

TEST_F(FogAreaTest, EnablingSwitchesTheZoneOnlyAndADestroyedAreaTakesItsZoneAlong) {
    FogArea* area = Load(Day());
    FogArea* other = Load(Day());
    FogManager& fog = *FogManager::GetInstance();
    area->SetEnabled(false);
    EXPECT_EQ(area->GetFogZone()->enabled, 0);
    EXPECT_TRUE(area->IsEnabled()); // its own flag, which its save record keeps
    area->SetEnabled(true);
    EXPECT_EQ(area->GetFogZone()->enabled, 1);

    fog.SetActiveZoneOf(area);
    // The area was loaded first, so it is the first one owned, and erasing that entry destroys it.
    // Its zone must then leave both the manager's list and the active slot.
    f.owned.erase(f.owned.begin());
    f.scene.entities.Remove(area);
    EXPECT_EQ(fog.GetZones(), (std::vector<FogZone*>{other->GetFogZone()}));
    EXPECT_EQ(fog.GetActiveZone(), nullptr);
    fog.Update({}, {0, 1, 0}); // nothing to blend against: no fog set
    EXPECT_EQ(renderer.fogCount, 0);
}

} // namespace
