/*
 * Loads a marker and map icons from records built in memory and checks what they do afterwards.
 * The marker is found by name, used as a camera target and then moved, so that its live transform
 * can be compared with the loaded one. The icon tests share a fixture that installs a sprite and
 * loads its bank before any icon is created; an icon then picks its animation from the kind in its
 * record and advances it while drawing.
 */
#include "game/objects/MapIcon.h"
#include "game/objects/Marker.h"

#include "engine/core/System.h"
#include "game/objects/camera/CameraSettings.h"
#include "gui/SpriteAnimPlayer.h"
#include "tests/gui/SpriteBankBed.h"
#include "tests/world/LevelFixture.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Turns a vector into something EXPECT_EQ can compare in one go and print on failure. The
// comparison is exact, without a tolerance.
std::vector<float> Components(const Vec3& v) {
    return {v.x, v.y, v.z};
}

} // namespace

TEST(Marker, IsACameraTargetThatFollowsItsCurrentTransform) {
    LevelFixture f;
    const int32_t spotName = f.S("Spot");
    f.Install();
    EntityRecordDesc placed;
    placed.id = 5;
    placed.name = spotName;
    placed.position[0] = 3.0f;
    placed.position[2] = 7.0f;
    // A quarter turn about z: the sine and cosine of the half angle, 45 degrees, are both
    // 0.7071068. Indices 2 and 3 are the z and w parts.
    placed.rotation[2] = 0.7071068f;
    placed.rotation[3] = 0.7071068f;
    auto* marker = new Marker;
    ASSERT_TRUE(f.ReadInto(*marker, placed));
    // The fixture owns the marker from here on; the entity list gets the plain pointer.
    f.owned.emplace_back(marker);
    f.scene.entities.Add(marker);
    marker->LoadProperties();

    // Scripts and cameras find it by name and follow it as a target.
    auto* target = dynamic_cast<CameraTarget*>(f.scene.entities.FindByName(PooledString("Spot")));
    // Fatal, because the following lines call through this pointer.
    ASSERT_EQ(target, marker);
    CameraSettings settings;
    settings.target1 = target;
    EXPECT_EQ(Components(settings.target1->GetTargetPosition()),
              (std::vector<float>{3.0f, 0.0f, 7.0f}));
    EXPECT_EQ(settings.target1->GetTargetRotation().z, 0.7071068f);
    EXPECT_EQ(Components(marker->GetLoadedPosition()), (std::vector<float>{3.0f, 0.0f, 7.0f}));
    EXPECT_EQ(Components(target->GetTargetAuxVector()), (std::vector<float>{0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(Components(target->GetRotationLimits()), (std::vector<float>{0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(target->FindTargetNode(PooledString("Camera")), nullptr);

    // A script moves it: the target reports the new place at once, the loaded copy stays.
    marker->SetTransform({-2.0f, 4.0f, 1.0f}, Entity::IdentityRotation, Entity::UnitScale);
    EXPECT_EQ(Components(settings.target1->GetTargetPosition()),
              (std::vector<float>{-2.0f, 4.0f, 1.0f}));
    // The identity rotation has w = 1, where the loaded quarter turn had 0.7071068.
    EXPECT_EQ(settings.target1->GetTargetRotation().w, 1.0f);
    EXPECT_EQ(Components(marker->GetLoadedPosition()), (std::vector<float>{3.0f, 0.0f, 7.0f}));

    // Without a transform: the origin and the identity.
    Marker bare;
    // No record was read into this one, so loading has only the defaults to work with.
    bare.LoadProperties();
    EXPECT_EQ(Components(bare.GetTargetPosition()), (std::vector<float>{0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(bare.GetTargetRotation().w, 1.0f);
    EXPECT_EQ(bare.GetLoadedRotation().w, 1.0f);
}

namespace {

constexpr int32_t IconEntry = MapIcon::IconSprite;
// Indices start at zero, so one more than the default's index keeps the default animation itself
// inside the sprite.
constexpr int32_t AnimationCount = MapIcon::DefaultAnimation + 1;

class MapIconTest : public SpriteBankBed {
protected:
    void SetUp() override {
        ASSERT_TRUE(bed.IsValid()) << bed.Error();
        // One 20 x 10 frame per animation, each shown for ten ticks.
        SpriteDescription icons = PlainFrames(AnimationCount, 20, 10);
        // Animation i shows frame i, so the animation number also tells which frame is drawn.
        for (int32_t i = 0; i < AnimationCount; ++i)
            icons.AddAnimation({{uint8_t(i), 10, 0, 0, 0}});
        Install(IconEntry, icons);
        LoadBank(IconEntry);
        // The key enters the string table before Install; Icon asks for the same text again later.
        f.S("MinimapIcon");
        f.Install();
    }
    MapIcon& Icon(int32_t kind) {
        auto* icon = new MapIcon;
        f.owned.emplace_back(icon);
        EntityRecordDesc record;
        record.properties = {Property(f.S("MinimapIcon"), 2, {IntValue(kind)})};
        // EXPECT, since an ASSERT can't be used in a function that returns a value.
        EXPECT_TRUE(f.ReadInto(*icon, record));
        icon->LoadProperties();
        return *icon;
    }

    LevelFixture f;
};

} // namespace

// Kind 2 gives animation 1; the other kinds tried, including the negative one, fall back to
// animation 40.
TEST_F(MapIconTest, TheIconKindChoosesALoopingAnimation) {
    const struct {
        int32_t kind;
        int32_t animation;
    } cases[] = {{2, 1}, {0, 40}, {1, 40}, {5, 40}, {-1, 40}};
    for (const auto& c : cases) {
        const SpriteAnimPlayer* player = Icon(c.kind).GetPlayer();
        ASSERT_NE(player, nullptr);
        EXPECT_EQ(player->GetAnimation(), c.animation) << c.kind;
    }
}

TEST_F(MapIconTest, DrawingAdvancesOneStepAndLeavesTheSharedScale) {
    MapIcon& icon = Icon(2);
    GlesSprite* sprite = bank.GetSprite(IconEntry);
    ASSERT_NE(sprite, nullptr);
    bed.renderer->BeginFrame();
    // Without an application the step is the World's nominal one.
    ASSERT_EQ(System::GetApplication(), nullptr);
    // Taken before drawing, so that only the step made by this one draw is measured.
    const float before = icon.GetPlayer()->GetTime();
    Entity& drawn = icon; // the map view paints through the entity's slot
    drawn.PlaceMapIcon(30, 40, 2.0f);
    EXPECT_FLOAT_EQ(icon.GetPlayer()->GetTime() - before,
                    float(World::DefaultLogicStepMs) / float(SpriteAnimPlayer::TickMs));
    ASSERT_EQ(sprite->GetVertexCount(), 4);
    EXPECT_FLOAT_EQ(QuadWidth(0), 40.0f); // drawn at twice the frame's size
    EXPECT_FLOAT_EQ(QuadLeft(0), 30.0f);
    // The factor 2 passed for this draw must not stay behind on the sprite, which other icons draw
    // with too.
    EXPECT_EQ(sprite->scale[0], MapIcon::SharedScale);
    EXPECT_EQ(sprite->scale[1], MapIcon::SharedScale);
    EXPECT_EQ(sprite->scale[2], 1.0f);
    // The quad is examined above while it is still batched, so the flush follows the checks and
    // precedes the frame's end.
    sprite->Flush();
    bed.renderer->EndFrame();
}
