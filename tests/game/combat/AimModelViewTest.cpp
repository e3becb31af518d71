// A weapon's aim model in its own scene: the set-up when the definition loads, its placing in
// front of the main camera, the eased rotation, and the shared scene that outlives every
// definition but the last.
#include "game/combat/AimModelView.h"

#include "engine/core/FileSystem.h"
#include "game/combat/WeaponDef.h"
#include "game/objects/camera/CameraManager.h"
#include "scene/animation/AnimationCache.h"
#include "scene/graph/CameraNode.h"
#include "scene/graph/RenderScene.h"
#include "scene/models/MeshData.h"
#include "scene/models/ModelInstance.h"
#include "scene/models/ModelManager.h"
#include "tests/game/combat/DefinitionLevel.h"
#include "tests/scene/models/ModelFixtures.h"
#include "tests/support/CountingFileSource.h"
#include "world/Deco.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace definition_level;

namespace {

constexpr int32_t ProjectileId = 200;
constexpr int32_t FirstWeaponId = 100;
constexpr int32_t FirstScopeId = 400;

// Checks the aim scene through its counts, flags and transforms instead of pixels. Models come
// from files held in memory, and Load builds a level whose weapons number from FirstWeaponId and
// whose scopes number from FirstScopeId, which Weapon and Scope look up by index.
class AimModelViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        files = CountingFileSource::Install();
        // The scopes share this one model file, which has to be there before a level loads.
        files->Add("scope.zor", WriteModel(PlainModel()));
    }
    void TearDown() override {
        // The world is dropped before the managers, so that its definitions and scopes let go of
        // their models while the caches still exist.
        world.reset();
        ModelManager::Destroy();
        ShutdownMeshData();
        AnimationCache::Destroy();
        FileSystem::DestroyInstance();
    }

    // Weapons with scopes (model objects at the offsets), loaded as a level loads: the world
    // made ready first, the scopes before the weapons.
    // With twin, one more weapon shows the first scope; with weaponsFirst the weapons load
    // before the scopes.
    void Load(const std::vector<Vec3>& offsets, bool twin = false, bool weaponsFirst = false) {
        // Objects load in the order they are added, so this call decides whether a weapon finds
        // its scope already there.
        if (weaponsFirst) AddWeapons(offsets.size(), twin);
        for (size_t i = 0; i < offsets.size(); ++i) {
            const Vec3& o = offsets[i];
            // The scope's level position doubles as its offset from the camera: {0, 2, 0} later
            // means two units along the camera's turned y axis.
            level.Add(ObjectType, FirstScopeId + int32_t(i), "Scope" + std::to_string(i),
                      Keys().Text("Model", "scope.zor"),
                      ", \"position\": [" + Number(o.x) + ", " + Number(o.y) + ", " + Number(o.z) +
                          "]");
        }
        level.Add(ProjectileType, ProjectileId, "Bullet", ProjectileKeys(10.0));
        if (!weaponsFirst) AddWeapons(offsets.size(), twin);
        ASSERT_TRUE(level.LoadInto(*world, true));
    }
    void AddWeapons(size_t count, bool twin) {
        for (size_t i = 0; i < count; ++i)
            level.Add(WeaponType, FirstWeaponId + int32_t(i), "Gun" + std::to_string(i),
                      FirearmKeys(ProjectileId).Link("AimModel", FirstScopeId + int32_t(i)));
        // The twin takes the next free id, so after one offset it is Weapon(1), id 101, linked to
        // scope 400 like Weapon(0).
        if (twin)
            level.Add(WeaponType, FirstWeaponId + int32_t(count), "Twin",
                      FirearmKeys(ProjectileId).Link("AimModel", FirstScopeId));
    }
    WeaponDef* Weapon(int i) { return Find<WeaponDef>(*world, FirstWeaponId + i); }
    Deco* Scope(int i) { return Find<Deco>(*world, FirstScopeId + i); }
    CameraNode& MainCamera() { return *CameraManager::GetInstance()->GetCameraNode(); }
    // Takes the object out of the level and deletes it, as a level that drops it mid-play.
    void Destroy(Entity* entity) {
        // Removal comes first, so the world's list holds no dangling pointer and the world does
        // not meet the entity again when it is destroyed itself.
        world->entities.Remove(entity);
        delete entity;
    }

    std::shared_ptr<CountingFileSource> files;
    DefinitionLevel level;
    std::unique_ptr<World> world = std::make_unique<World>();
};

// The tolerance absorbs the rounding of quaternion turns. Failures are not fatal, so the remaining
// axes and cases are still reported.
void ExpectNear(const Vec3& got, const Vec3& want) {
    EXPECT_NEAR(got.x, want.x, 1e-5f);
    EXPECT_NEAR(got.y, want.y, 1e-5f);
    EXPECT_NEAR(got.z, want.z, 1e-5f);
}

TEST_F(AimModelViewTest, LoadingMovesTheModelIntoTheAimSceneSeenByItsOwnCamera) {
    Load({{0, 2, 0}});
    RenderScene* main = RenderScene::GetCurrent();
    ASSERT_NE(main, nullptr);
    RenderScene* aim = AimModelView::GetScene();
    ASSERT_NE(aim, nullptr);
    EXPECT_NE(aim, main) << "the world's scene stays current";
    EXPECT_EQ(aim->GetRenderableCount(), 1u);
    EXPECT_EQ(aim->GetForwardAxis().y, -1.0f);
    EXPECT_EQ(aim->GetUpAxis().z, 1.0f);
    EXPECT_TRUE(aim->IsRightHanded());
    EXPECT_EQ(aim->lightLimits[0], 6);
    EXPECT_EQ(aim->lightLimits[1], 0);
    EXPECT_EQ(aim->lightLimits[2], 2);
    EXPECT_EQ(aim->maxCullRadius, 100000000.0f);
    CameraNode* camera = AimModelView::GetCamera();
    ASSERT_EQ(aim->GetCamera(), camera);
    // A quarter of pi, or 45 degrees, is the lens before any placing. PlaceAimModel later swaps in
    // the weapon's own.
    EXPECT_FLOAT_EQ(camera->fieldOfView, 0.7853982f);
    EXPECT_FLOAT_EQ(camera->nearPlane, 0.1f);
    EXPECT_FLOAT_EQ(camera->farPlane, 10000.0f);
    // A quarter turn down about x, then a half turn about z.
    const Quat& view = camera->viewRotation;
    const float h = std::sqrt(0.5f);
    // With h the root of a half, the two turns multiply to k * (h ± h i) = h k ± h j, which leaves
    // x and w at zero. Signs are ignored because q and -q are the same rotation.
    EXPECT_NEAR(std::fabs(view.y), h, 1e-6f);
    EXPECT_NEAR(std::fabs(view.z), h, 1e-6f);
    EXPECT_NEAR(view.x, 0.0f, 1e-6f);
    EXPECT_NEAR(view.w, 0.0f, 1e-6f);

    Deco* scope = Scope(0);
    EXPECT_FALSE(scope->WantsDrawList()) << "the world does not draw it";
    EXPECT_NE(scope->GetFlags() & Entity::FlagHidden, 0u);
    // The view shows the scope's own instance, not a copy, so moving the scope moves what the aim
    // scene draws.
    EXPECT_EQ(Weapon(0)->GetAimModelView()->GetInstance(), scope->GetModelInstance());
}

TEST_F(AimModelViewTest, TheModelGoesToTheCameraPlusTheOffsetTurnedByTheCamera) {
    Load({{0, 2, 0}});
    WeaponDef* weapon = Weapon(0);
    Deco* scope = Scope(0);
    const Vec3 p{10.0f, -4.0f, 3.0f};
    MainCamera().SetPositionRotation(p, Quat{});
    weapon->PlaceAimModel();
    ExpectNear(*scope->GetPosition(), {0, 2, 0}); // hidden: not moved

    weapon->EnableAimModel(true);
    // From p = (10, -4, 3) the unturned camera puts the scope at (10, -2, 3). In this convention
    // the quarter turn about z takes +y to +x, so the offset (0, 2, 0) becomes (2, 0, 0) and the
    // scope stands at (12, -4, 3).
    const struct {
        Quat rotation;
        Vec3 expected;
    } cases[] = {
        {Quat{0, 0, 0, 1}, {p.x, p.y + 2, p.z}},
        {Quat{0, 0, 0.7071068f, 0.7071068f}, {p.x + 2, p.y, p.z}},
    };
    for (const auto& c : cases) {
        MainCamera().SetPositionRotation(p, c.rotation);
        weapon->PlaceAimModel();
        ExpectNear(*scope->GetPosition(), c.expected);
        CameraNode* aim = AimModelView::GetCamera();
        ExpectNear(aim->GetPosition(), p);
        EXPECT_EQ(aim->rotation.z, c.rotation.z);
        // 0.0436 radians is 2.5 degrees, in place of the 45 degrees set at load.
        EXPECT_FLOAT_EQ(aim->fieldOfView, 0.04363323f) << "the scope's lens";
    }
    // The model node follows its object.
    scope->GetModelInstance()->GetNode(0)->RefreshWorldMatrix();
    EXPECT_NEAR(scope->GetModelInstance()->GetNode(0)->worldMatrix.m[12], p.x + 2, 1e-5f);
}

TEST_F(AimModelViewTest, TheRotationEasesTowardTheCamera) {
    const float h = std::sqrt(0.5f);
    const Quat q{0, 0, 0, 1};
    const Quat quarter{0, 0, h, h};
    const Quat opposite{0, 0, -h, -h};
    // Five hundredths of the way from q toward the model: a turn of 4.5 degrees.
    const float s = std::sin(0.05f * 0.7853982f), c = std::cos(0.05f * 0.7853982f);
    // The first argument of Ease is the camera's rotation and the second the model's, so the
    // result keeps a twentieth of the model's lag. In the last case z is 0.05 * 0.04 = 0.002, a
    // plain blend that is not brought back to unit length.
    const struct {
        Quat m;
        Quat expected;
    } cases[] = {
        {q, q},                   // equal: 0.95 q + 0.05 q
        {quarter, {0, 0, s, c}},  // apart: along the arc
        {opposite, {0, 0, s, c}}, // the far side: along the arc toward -m
        {Quat{0, 0, 0, -1}, q},   // opposite: the camera's at once
        {Quat{0, 0, 0.04f, 0.9992f}, {0, 0, 0.002f, 0.95f + 0.05f * 0.9992f}}, // near: blend
    };
    for (const auto& k : cases) {
        const Quat r = AimModelView::Ease(q, k.m);
        EXPECT_NEAR(r.x, k.expected.x, 1e-6f);
        EXPECT_NEAR(r.z, k.expected.z, 1e-6f) << k.m.z << " " << k.m.w;
        EXPECT_NEAR(r.w, k.expected.w, 1e-6f) << k.m.z << " " << k.m.w;
    }
}

TEST_F(AimModelViewTest, OnceTheModelRestsAtItsRotationPlacingWritesNothing) {
    Load({{0, 2, 0}});
    WeaponDef* weapon = Weapon(0);
    Deco* scope = Scope(0);
    weapon->EnableAimModel(true);
    MainCamera().SetPositionRotation({1, 1, 1}, Quat{0, 0, 0.3826834f, 0.9238795f});
    Quat last{};
    int steps = 0;
    for (; steps < 200; ++steps) {
        // Copied by value, because GetRotation points at the rotation that the next line may
        // change.
        last = *scope->GetRotation();
        weapon->PlaceAimModel();
        const Quat& now = *scope->GetRotation();
        // Exact float equality is meant: rest is the point where another step yields the same
        // bits. The limit of 200 keeps a rotation that never settles from hanging the test.
        if (now.x == last.x && now.y == last.y && now.z == last.z && now.w == last.w) break;
    }
    ASSERT_LT(steps, 200) << "the eased rotation comes to rest";
    // Tilted half a degree off the camera's rotation.
    const Quat& rest = *scope->GetRotation();
    // The dot product of two unit quaternions is the cosine of half the angle between them. Half a
    // degree gives cos(0.25°), about 0.99999, which lies between the two bounds, while a model
    // sitting exactly on the camera's rotation would give 1.
    const float d = rest.x * 0 + rest.y * 0 + rest.z * 0.3826834f + rest.w * 0.9238795f;
    EXPECT_GT(d, 0.9999f);
    EXPECT_LT(d, 1.0f);
    SceneNode* root = scope->GetModelInstance()->GetNode(0);
    // A write to the node would show in its counters, so equal values prove that placing left it
    // alone.
    const uint32_t counters = root->changeCounters;
    weapon->PlaceAimModel();
    EXPECT_EQ(root->changeCounters, counters) << "nothing written, nothing propagated";
}

TEST_F(AimModelViewTest, TheSharedSceneOutlivesEveryDefinitionButTheLast) {
    Load({{0, 2, 0}, {0, 3, 0}});
    RenderScene* main = RenderScene::GetCurrent();
    // Counted after loading, when both scopes have already left the main scene, so each one handed
    // back adds one.
    const size_t inMain = main->GetRenderableCount();
    RenderScene* aim = AimModelView::GetScene();
    ASSERT_EQ(AimModelView::GetViewCount(), 2u);
    EXPECT_EQ(aim->GetRenderableCount(), 2u) << "one scene for both";

    Destroy(Weapon(0));
    EXPECT_EQ(AimModelView::GetScene(), aim) << "another definition still uses it";
    EXPECT_EQ(aim->GetRenderableCount(), 1u);
    EXPECT_EQ(main->GetRenderableCount(), inMain + 1) << "the first scope is handed back";
    WeaponDef* second = Weapon(1);
    second->EnableAimModel(true);
    second->RenderAimModel();
    EXPECT_EQ(RenderScene::GetCurrent(), main) << "restored after the aim scene";

    // The last definition takes the scene and camera with it. From here on aim dangles and must
    // not be followed.
    Destroy(second);
    EXPECT_EQ(AimModelView::GetScene(), nullptr);
    EXPECT_EQ(AimModelView::GetCamera(), nullptr);
    EXPECT_EQ(main->GetRenderableCount(), inMain + 2);
}

TEST_F(AimModelViewTest, TwoDefinitionsMayShowOneScope) {
    Load({{0, 2, 0}}, true);
    RenderScene* aim = AimModelView::GetScene();
    // Two views of one instance add it to the scene once, and it stays until the second of them
    // goes.
    EXPECT_EQ(aim->GetRenderableCount(), 1u);
    Destroy(Weapon(0));
    EXPECT_EQ(aim->GetRenderableCount(), 1u) << "the twin still shows it";
    Destroy(Weapon(1));
    EXPECT_EQ(AimModelView::GetScene(), nullptr);
}

TEST_F(AimModelViewTest, AScopeLoadedAfterItsWeaponMovesAtTheSecondPass) {
    Load({{0, 2, 0}}, false, true);
    RenderScene* main = RenderScene::GetCurrent();
    EXPECT_EQ(AimModelView::GetScene()->GetRenderableCount(), 0u) << "no model yet";
    // Counted while the late scope still sits in the main scene, hence the one fewer after the
    // second pass.
    const size_t inMain = main->GetRenderableCount();
    world->FinishAllObjects();
    EXPECT_EQ(AimModelView::GetScene()->GetRenderableCount(), 1u);
    EXPECT_EQ(main->GetRenderableCount(), inMain - 1);
    EXPECT_FALSE(Scope(0)->GetModelInstance()->visible) << "hidden until aiming";
    Weapon(0)->EnableAimModel(true);
    Weapon(0)->PlaceAimModel();
    // Aiming makes the instance visible in the aim scene, yet the scope must stay out of the
    // world's draw list or it would be drawn twice.
    EXPECT_FALSE(Scope(0)->WantsDrawList()) << "the world does not draw it";
    EXPECT_TRUE(Scope(0)->GetModelInstance()->visible);
}

TEST_F(AimModelViewTest, AScopeThatGoesFirstLeavesTheAimSceneClean) {
    Load({{0, 2, 0}, {0, 3, 0}});
    RenderScene* aim = AimModelView::GetScene();
    Destroy(Scope(0));
    Weapon(1)->EnableAimModel(true);
    Weapon(1)->RenderAimModel(); // renders only the scope that lives
    EXPECT_EQ(aim->GetRenderableCount(), 1u);
    // The view has to drop its pointer when the scope dies, or the calls below would reach a
    // deleted model.
    EXPECT_EQ(Weapon(0)->GetAimModelView()->GetInstance(), nullptr);
    // The definition whose scope went touches it no more.
    Weapon(0)->EnableAimModel(true);
    Weapon(0)->PlaceAimModel();
    Weapon(0)->RenderAimModel();
    // Both orders of destruction are covered: weapon 0 goes after its scope, weapon 1 after scope
    // 1 has been deleted under it.
    Destroy(Weapon(0));
    Destroy(Scope(1));
    Destroy(Weapon(1));
    EXPECT_EQ(AimModelView::GetScene(), nullptr);
    // A later level's weapon makes the scene again.
    world = std::make_unique<World>();
    // Load appends to the level, so without a fresh one the earlier entries would load again under
    // the same ids.
    level = DefinitionLevel();
    Load({{0, 1, 0}});
    EXPECT_NE(AimModelView::GetScene(), nullptr);
    EXPECT_EQ(AimModelView::GetScene()->GetRenderableCount(), 1u);
}

} // namespace
