// A weapon's aim model drawn on Mesa's GLES2 through EGL: its own scene over the main one, seen
// by the aim camera that takes the main camera's place, still drawn after another definition
// that shared the scene has gone.
#include "game/combat/AimModelView.h"

#include "game/combat/WeaponDef.h"
#include "game/objects/camera/CameraManager.h"
#include "render/driver/Material.h"
#include "render/effects/TechniqueRegistry.h"
#include "scene/graph/CameraNode.h"
#include "scene/graph/RenderScene.h"
#include "scene/models/MeshData.h"
#include "scene/models/ModelInstance.h"
#include "scene/models/ModelManager.h"
#include "tests/game/combat/DefinitionLevel.h"
#include "tests/support/GlTestBed.h"
#include "tests/support/MountedSystem.h"
#include "tests/support/PixelCheck.h"
#include "tools/lib/ModelShapes.h"
#include "tools/lib/ModelWriter.h"
#include "world/Deco.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace definition_level;

namespace {

// 96 by 64 gives the ratio of 1.5 that the first test expects from the aim camera.
constexpr int Width = 96;
constexpr int Height = 64;
constexpr int32_t ProjectileId = 200;
// Load counts up from this id and from FirstScopeId, so gun 1 is 101 and its scope 401.
constexpr int32_t FirstWeaponId = 100;
constexpr int32_t FirstScopeId = 400;
constexpr int32_t WallId = 500;
const Pixel Red{255, 0, 0, 255};
const Pixel Green{0, 255, 0, 255};

std::vector<uint8_t> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

// A technique that draws its meshes, placed by the scene's camera, in one colour.
std::string FlatTechnique(const char* colour) {
    // The string is cut inside vec4( so that colour, three comma-separated floats, can be put in
    // before the alpha of 1.0. With the depth test off, whatever is drawn later lies on top, so
    // the picture depends on the order of the two scenes and not on distances.
    return std::string(R"(<technique version="100" name="flat"><pass name="p">
  <uniforms><var name="u_worldViewProj" type="matrix" val="matrix.worldViewProj"/></uniforms>
  <attributes><var name="a_position" val="mesh.positions"/></attributes>
  <renderstate><depthTest val="false"/><culling val="false"/></renderstate>
  <shader version="100">
    <vshader><![CDATA[uniform mat4 u_worldViewProj;
attribute vec4 a_position;
void main() { gl_Position = u_worldViewProj * vec4(a_position.xyz, 1.0); }]]></vshader>
    <fshader><![CDATA[precision mediump float;
void main() { gl_FragColor = vec4()") +
           colour + R"(, 1.0); }]]></fshader>
  </shader></pass></technique>)";
}

// The argument is half an edge. The wall's 40 puts its near face at y = -60 + 40 = -20. The
// scope's 0.02 has to stay small, so that it covers the centre pixel but leaves the corner to the
// wall.
std::vector<uint8_t> Box(float half) {
    return WriteModel(MakeSingleMeshModel(MakeBoxSubMesh({0, 0, 0}, {half, half, half}), "flat"));
}

class AimModelDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed assertion here skips the test body, but TearDown still runs.
        ASSERT_TRUE(gl.IsValid()) << gl.Error();
        // Both registries outlive a single test, so they are emptied before the engine starts and
        // nothing cached under the same file names is reused.
        ModelManager::Destroy();
        TechniqueRegistry::Destroy();
        renderer = engine.Start("AimModel");
        ASSERT_NE(renderer, nullptr);
        renderer->SetViewport({0, 0, Width, Height});
        engine.Write("green.xml", Bytes(FlatTechnique("0.0, 1.0, 0.0")));
        engine.Write("red.xml", Bytes(FlatTechnique("1.0, 0.0, 0.0")));
        engine.Write("scope.zor", Box(0.02f));
        engine.Write("wall.zor", Box(40.0f));
    }
    void TearDown() override {
        // The world goes first, because its objects hold model instances. The caches follow while
        // the engine is still running, and it stops last.
        world.reset();
        ModelManager::Destroy();
        ShutdownMeshData();
        ClearMaterialCache();
        TechniqueRegistry::Destroy();
        engine.Stop();
    }

    // Scopes two units ahead of the aim camera and a wall twenty units ahead of the main one,
    // filling its view, which looks along -y.
    void Load(int weapons) {
        level.Add(ObjectType, WallId, "Wall", Keys().Text("Model", "wall.zor"),
                  ", \"position\": [0, -60, 0]");
        // Scopes are added ahead of the weapons that link to them, so a weapon finds its model as
        // it loads.
        for (int i = 0; i < weapons; ++i)
            level.Add(ObjectType, FirstScopeId + i, "Scope" + std::to_string(i),
                      Keys().Text("Model", "scope.zor"), ", \"position\": [0, 2, 0]");
        level.Add(ProjectileType, ProjectileId, "Bullet", ProjectileKeys(10.0));
        for (int i = 0; i < weapons; ++i)
            level.Add(WeaponType, FirstWeaponId + i, "Gun" + std::to_string(i),
                      FirearmKeys(ProjectileId).Link("AimModel", FirstScopeId + i));
        ASSERT_TRUE(level.LoadInto(*world, true));
        world->FinishAllObjects();
        // Painting needs model instances, which Paint asserts, so it waits until the objects are
        // finished.
        Paint(WallId, "red.xml");
        for (int i = 0; i < weapons; ++i) Paint(FirstScopeId + i, "green.xml");
        CameraManager::GetInstance()->GetCameraNode()->SetPositionRotation({0, 0, 0}, Quat{});
    }
    void Paint(int32_t id, const char* technique) {
        Deco* deco = Find<Deco>(*world, id);
        ASSERT_NE(deco, nullptr);
        ASSERT_NE(deco->GetModelInstance(), nullptr);
        Material material;
        material.SetTechniqueByName(PooledString(technique));
        // This replaces the material named "flat" that Box wrote into the model.
        deco->GetModelInstance()->SetAllMaterials(material);
    }
    // One frame: the main scene, then the weapon's aim scene when given; the centre pixel and
    // a corner's.
    std::pair<Pixel, Pixel> Frame(WeaponDef* aiming) {
        RenderScene* main = RenderScene::GetCurrent();
        renderer->BeginFrame();
        // Cleared to black, a pixel that nothing draws matches neither Red nor Green.
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        main->Render();
        if (aiming) aiming->RenderAimModel();
        renderer->EndFrame();
        // RenderAimModel draws a different scene, and the main one must be current again
        // afterwards.
        EXPECT_EQ(RenderScene::GetCurrent(), main);
        return {ReadPixel(Width / 2, Height / 2), ReadPixel(2, 2)};
    }

    GlTestBed gl{Width, Height};
    MountedSystem engine;
    GLES2Renderer* renderer = nullptr;
    DefinitionLevel level;
    std::unique_ptr<World> world = std::make_unique<World>();
};

TEST_F(AimModelDrawTest, TheAimModelIsDrawnInItsSceneOverTheMainOne) {
    Load(1);
    WeaponDef* weapon = Find<WeaponDef>(*world, FirstWeaponId);
    EXPECT_FLOAT_EQ(AimModelView::GetCamera()->GetAspectRatio(), 1.5f) << "the viewport's";
    auto [centre, corner] = Frame(nullptr);
    EXPECT_TRUE(Near(centre, Red)) << "the wall fills the main view";
    EXPECT_TRUE(Near(corner, Red));

    weapon->EnableAimModel(true);
    // Placing comes after enabling, since a hidden model is not moved.
    weapon->PlaceAimModel();
    std::tie(centre, corner) = Frame(weapon);
    EXPECT_TRUE(Near(centre, Green)) << "the scope in front of the aim camera";
    EXPECT_TRUE(Near(corner, Red)) << "the main scene around it";

    weapon->EnableAimModel(false);
    // The weapon is still passed in, so RenderAimModel runs and the red centre comes from the
    // model being hidden, not from a skipped call.
    std::tie(centre, corner) = Frame(weapon);
    EXPECT_TRUE(Near(centre, Red)) << "a hidden scope is not drawn";
}

TEST_F(AimModelDrawTest, TheAimModelStillShowsAfterAnotherDefinitionIsDestroyed) {
    Load(2);
    WeaponDef* gone = Find<WeaponDef>(*world, FirstWeaponId);
    // Taken out of the list before the delete, so the world keeps no pointer to a dead definition.
    world->entities.Remove(gone);
    delete gone;
    WeaponDef* kept = Find<WeaponDef>(*world, FirstWeaponId + 1);
    kept->EnableAimModel(true);
    kept->PlaceAimModel();
    auto [centre, corner] = Frame(kept);
    // Green here can't be the first scope seen by the main camera: it still stands at y = 2,
    // behind a camera at the origin that looks along -y.
    EXPECT_TRUE(Near(centre, Green));
    EXPECT_TRUE(Near(corner, Red));
}

} // namespace
