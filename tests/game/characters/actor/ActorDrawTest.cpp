/*
 * Draws characters with techniques, models and a one-texel ambient map written to a test bed, then
 * reads the outcome from the materials, the shadow model's root node and the scene batch. SetUp
 * writes the files and makes the map current; Lit builds a character for the colour tests and
 * Shadowed one for the shadow tests, both held in the fixture's actor. Colour tests call Draw and
 * read the stored values through Ambient. Shadow tests call CreateShadowModel and, where pose or
 * ground matters, UpdateShadow. The actor points at the fixture's definition and its shadow sits
 * in the batch, so the actor goes first.
 */
#include "engine/core/Quat.h"
#include "engine/core/Transform.h"
#include "game/characters/NPCDef.h"
#include "render/driver/Material.h"
#include "render/effects/ShaderParameters.h"
#include "render/effects/ShaderPass.h"
#include "render/effects/Technique.h"
#include "render/effects/TechniqueRegistry.h"
#include "scene/animation/AnimatedModelInstance.h"
#include "scene/collision/CollisionBody.h"
#include "scene/graph/SceneBatch.h"
#include "scene/graph/SceneNode.h"
#include "scene/models/MaterialSource.h"
#include "tests/game/characters/actor/ActorStateFixture.h"
#include "tests/scene/models/ModelFixtures.h"
#include "tests/support/TechniqueTestBed.h"
#include "tools/lib/TgaWriter.h"
#include "world/AmbientMapTexture.h"

#include <string>

namespace {

// A pass whose ambient colour parameter has the bounds given.
std::string AmbientTechnique(const char* parameter, const char* min, const char* max) {
    // The name is spliced in three times, as the uniform's entry, its GLSL declaration and its
    // use, and all three have to agree for the shader to compile. The default of 0.5 lies inside
    // both ranges that SetUp writes, so 0.5 read back means that no ambient colour was stored.
    return std::string(R"(<technique name="Lit"><pass name="p"><uniforms>
    <var name="u_wvp" val="matrix.worldViewProj"/>
    <var name=")") +
           parameter + R"(" type="vec3" val="0.5 0.5 0.5" min=")" + min + R"(" max=")" + max +
           R"("/></uniforms>
  <attributes><var name="a_position" val="mesh.positions"/></attributes>
  <shader><vshader>attribute vec4 a_position; uniform mat4 u_wvp;
    void main() { gl_Position = u_wvp * vec4(a_position.xyz, 1.0); }</vshader>
  <fshader>precision mediump float; uniform vec3 )" +
           parameter + R"(;
    void main() { gl_FragColor = vec4()" +
           parameter + R"(, 1.0); }</fshader></shader></pass></technique>)";
}

// Two boxes of materials "skin" and "cloth" on the root node.
ModelDescription Character() {
    ModelDescription model;
    model.nodes = {Node("root", -1)};
    ModelMeshDescription mesh;
    mesh.vertexFormat = ModelHasPositions | ModelHasNormals | ModelHasTexCoords0;
    // The bounds are set by hand and are wider than the boxes, which reach from -0.5 to 0.5. They
    // measure 3 units in x (-1.5 to 1.5) and in y (-0.5 to 2.5), the size the vehicle's shadow is
    // expected to take. Being off centre in y, they would give 2.5 there if the maximum alone were
    // used.
    mesh.boundsMin = {-1.5f, -0.5f, 0.0f};
    mesh.boundsMax = {1.5f, 2.5f, 1.8f};
    for (const char* material : {"skin", "cloth"}) {
        mesh.subMeshes.push_back(MakeBoxSubMesh({0, 0, 1}, {0.5f, 0.5f, 0.5f}));
        mesh.subMeshes.back().material = material;
    }
    ModelMeshGroupDescription group;
    group.meshes.push_back({0, mesh});
    model.groups.push_back(group);
    return model;
}

class PlacedActor : public TestActor {
public:
    using TestActor::TestActor;
    // Writes the position straight into the transform; no step or ground probe runs.
    void Place(const Vec3& at) { EnsureTransform().position = at; }
};

// Gives out its own material by reference and the same empty name list for whichever pass is
// asked, so it has to outlive what is drawn with it.
class ShadowMaterial : public MaterialSource {
public:
    const Material& GetMaterial() const override { return material; }
    const std::vector<PooledString>& GetPassTextureNames(uint32_t) const override { return names; }
    Material material;
    std::vector<PooledString> names;
};

// Characters drawn with the engine's renderer on Mesa: their materials, a level ambient map and
// their blob shadows in the scene batch.
class ActorDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(bed.IsValid()) << bed.Error();
        bed.CopyGameShaders();
        // The two techniques differ in nothing but the bounds, so one texel read for both
        // materials shows whether the clamp uses the bounds of the material at hand.
        bed.Write("lit_narrow.xml", AmbientTechnique("fv_Ambi_RGB", "0.2 0.2 0.2", "0.8 0.8 0.8"));
        bed.Write("lit_wide.xml", AmbientTechnique("fv_Ambi_RGB", "0 0 0", "1 1 1"));
        for (const auto& [name, model] :
             {std::pair{"man.zor", Character()}, {"shadow.zor", PlainModel()}}) {
            const std::vector<uint8_t> bytes = WriteModel(model);
            bed.Write(name, std::string(bytes.begin(), bytes.end()));
        }
        // One texel: red past 1 after the byte scale, no green, half blue.
        TgaImageDescription image;
        image.texels = {Rgba8{255, 0, 128, 255}};
        const std::vector<uint8_t> tga = BuildTga(image);
        bed.Write("ambient.tga", std::string(tga.begin(), tga.end()));
        // Loaded after the file is written. The map covers 0 to 1 in x and y: Lit's character at
        // (0.5, 0.5) is on it, the mount at (5, 5) is not.
        map.Load(PooledString("ambient.tga"), {}, {1.0f, 1.0f});
        ASSERT_TRUE(map.HasTexels());
        AmbientMapTexture::SetCurrent(&map);
        definition.shadowName = PooledString("shadow.zor");
    }
    // The order matters: the actor's destructor takes its shadow out of the batch, so the batch
    // must still be there, and the actor's models must be gone before the model manager and the
    // mesh data are shut down. The current map is a static pointer to a member of this fixture, so
    // it is cleared before the member dies.
    void TearDown() override {
        actor.reset();
        batch.reset();
        AmbientMapTexture::SetCurrent(nullptr);
        ModelManager::Destroy();
        ShutdownMeshData();
    }
    // A character of the two-material model whose materials draw with the techniques.
    PlacedActor& Lit() {
        actor = std::make_unique<PlacedActor>();
        actor->CreateDefinitionModel(PooledString("man.zor"));
        AnimatedModelInstance* m = actor->GetModel();
        // ASSERT_ macros return without a value, so a function that returns a reference has to use
        // EXPECT_.
        EXPECT_NE(m, nullptr);
        EXPECT_EQ(m->GetMaterialCount(), 2u);
        // The techniques go on before FinishInit; the tests then find one entry in ambientParamIds
        // per material.
        m->GetMaterial(0)->SetTechniqueByName(PooledString("lit_narrow.xml"));
        m->GetMaterial(1)->SetTechniqueByName(PooledString("lit_wide.xml"));
        actor->FinishInit();
        actor->Place({0.5f, 0.5f, 0.0f});
        return *actor;
    }
    static const float* Ambient(const Material& material) {
        // Values are indexed by pass, then by uniform. The index is looked up by name in the
        // technique and not taken from the actor's ambientParamIds, so a wrong id there shows up
        // as an unchanged value here. The lookup throws when the pass has no such parameter.
        return material
            .passValues[0][size_t(
                material.GetTechnique()->GetPass(0)->MaterialParameters()->uniformIndex.at(
                    PooledString("fv_Ambi_RGB")))]
            .Floats();
    }
    // A character of the definition with a body of that size.
    PlacedActor& Shadowed(Actor::Kind kind = Actor::Kind::Npc) {
        // The new actor is built before the assignment destroys the previous one. A test that
        // counts what is in the batch has to reset the actor itself between cases.
        actor = std::make_unique<PlacedActor>(kind);
        actor->definition = &definition;
        // The sizes differ in x and y, so a shadow with its axes swapped would fail the footprint
        // test.
        actor->capsuleBody =
            std::make_unique<CollisionBody>(0, 0, Vec3{}, Quat{}, Vec3{0.4f, 0.6f, 0.9f});
        actor->probeBody =
            std::make_unique<CollisionBody>(0, 0, Vec3{}, Quat{}, Vec3{0.4f, 0.6f, 0.9f});
        return *actor;
    }

    TechniqueTestBed bed;
    AmbientMapTexture map;
    // Declared before the actor, which keeps a plain pointer to it, so it is destroyed after the
    // actor.
    NPCDef definition;
    std::unique_ptr<SceneBatch> batch = std::make_unique<SceneBatch>();
    std::unique_ptr<PlacedActor> actor;
};

TEST_F(ActorDrawTest, TheAmbientColourIsClampedByEachParametersOwnBounds) {
    PlacedActor& a = Lit();
    ASSERT_EQ(a.ambientParamIds.size(), 2u);
    ASSERT_NE(a.ambientParamIds[0], -1);
    Material& narrow = *a.GetModel()->GetMaterial(0);
    Material& wide = *a.GetModel()->GetMaterial(1);
    // Taken before the draw, so that the last check can tell one write per draw from none or
    // several.
    const uint32_t changes = narrow.passValues[0][size_t(a.ambientParamIds[0])].changeCount;
    // Any id other than NoMaterialId will do: the draw has to put it back to NoMaterialId once the
    // colour has changed.
    narrow.id = wide.id = 7;
    a.Draw();
    // The texel is red 255, green 0, blue 128. Red comes out just over 1 and is cut to 0.8 by the
    // narrow bounds and to 1.0 by the wide ones; green is raised to 0.2 or stays 0; blue, about a
    // half, lies inside both ranges and passes unchanged.
    struct Case {
        const Material& material;
        float r, g, b;
    } cases[] = {{narrow, 0.8f, 0.2f, 128 * ColorByteScale},
                 {wide, 1.0f, 0.0f, 128 * ColorByteScale}};
    for (const Case& k : cases) {
        const float* value = Ambient(k.material);
        EXPECT_FLOAT_EQ(value[0], k.r);
        EXPECT_FLOAT_EQ(value[1], k.g);
        EXPECT_NEAR(value[2], k.b, 1e-6f);
        EXPECT_EQ(k.material.id, NoMaterialId) << "looked up in the cache again";
    }
    EXPECT_EQ(narrow.passValues[0][size_t(a.ambientParamIds[0])].changeCount, changes + 1);
}

// A seated rider's own transform holds its seat offset: the colour is read where its mount is.
TEST_F(ActorDrawTest, ARiderTakesTheAmbientColourWhereItsMountIs) {
    PlacedActor& a = Lit(); // on the map's one texel, which has no green
    PlacedActor mount;
    mount.Place({5.0f, 5.0f, 0.0f}); // off the map: white
    a.ridden = &mount;
    a.Draw();
    // The mount is a local and dies before the actor, which lives until TearDown, so the pointer
    // to it is cleared here.
    a.ridden = nullptr;
    // Read from the wide material, whose bounds let both 0 and 1 through: green 1 can come from
    // the white off the map, but not from the texel under the rider.
    EXPECT_FLOAT_EQ(Ambient(*a.GetModel()->GetMaterial(1))[1], 1.0f);
}

TEST_F(ActorDrawTest, WithoutAnAmbientMapOrWhileCulledTheMaterialsKeepTheirColour) {
    for (bool culled : {false, true}) {
        PlacedActor& a = Lit();
        if (culled)
            a.GetModel()->cullState = Renderable::Culled;
        else
            AmbientMapTexture::SetCurrent(nullptr);
        a.Draw();
        EXPECT_FLOAT_EQ(Ambient(*a.GetModel()->GetMaterial(1))[0], 0.5f) << culled;
        // Puts the map back for the culled pass, where the culling alone must keep the colour: a
        // draw that took the texel would give red 1.0 in place of the default 0.5.
        AmbientMapTexture::SetCurrent(&map);
    }
}

TEST_F(ActorDrawTest, TheShadowModelIsMadeUnlessItsNameIsNoneInAnyCase) {
    struct Case {
        const char* name;
        bool made;
    } cases[] = {{"shadow.zor", true},
                 {"None", false},
                 {"NONE", false},
                 {"", false},
                 {"missing.zor", false}};
    for (const Case& k : cases) {
        // Shadowed hands out a pointer to this same definition, so the name has to be in place
        // before CreateShadowModel reads it.
        definition.shadowName = PooledString(k.name);
        PlacedActor& a = Shadowed();
        a.CreateShadowModel();
        EXPECT_EQ(a.shadowModel != nullptr, k.made) << k.name;
        EXPECT_EQ(batch->GetInstanceCount(), k.made ? 1u : 0u) << k.name;
        actor.reset();
        EXPECT_EQ(batch->GetInstanceCount(), 0u) << "the destructor takes it out";
    }
}

TEST_F(ActorDrawTest, TheShadowTakesTheBodysFootprintOrTheVehiclesModelBounds) {
    struct Case {
        // The NPC's figures are the body's own x and y scale from Shadowed; the vehicle has the
        // same body, yet must take the 3 by 3 bounds of Character.
        Actor::Kind kind;
        float x, y;
    } cases[] = {{Actor::Kind::Npc, 0.4f, 0.6f}, {Actor::Kind::Vehicle, 3.0f, 3.0f}};
    for (const Case& k : cases) {
        PlacedActor& a = Shadowed(k.kind);
        a.CreateDefinitionModel(PooledString("man.zor"));
        // Brings the model's bounds up to date before CreateShadowModel takes the vehicle's
        // footprint from them.
        a.GetModel()->UpdateHierarchyAndBounds();
        a.CreateShadowModel();
        ASSERT_NE(a.shadowModel, nullptr);
        const Vec3& scale = a.shadowModel->GetNode(0)->GetScale();
        EXPECT_FLOAT_EQ(scale.x, k.x);
        EXPECT_FLOAT_EQ(scale.y, k.y);
        EXPECT_FLOAT_EQ(scale.z, 1.0f);
        EXPECT_TRUE(a.shadowModel->visible);
    }
    // A hidden character's shadow starts hidden.
    PlacedActor& hidden = Shadowed();
    hidden.SetHidden(true);
    hidden.CreateShadowModel();
    ASSERT_NE(hidden.shadowModel, nullptr);
    EXPECT_FALSE(hidden.shadowModel->visible);
}

TEST_F(ActorDrawTest, TheShadowMaterialDressesTheModelAndTheBatch) {
    ShadowMaterial shadowMaterial;
    shadowMaterial.material.SetTechniqueByName(PooledString("lit_wide.xml"));
    definition.shadowMaterial = &shadowMaterial;
    PlacedActor& a = Shadowed();
    a.CreateShadowModel();
    ASSERT_NE(a.shadowModel, nullptr);
    // The batch must hold this very material object, while for the model it is enough that its
    // material draws with the same technique.
    EXPECT_EQ(batch->GetMaterial(), &shadowMaterial.material);
    EXPECT_EQ(a.shadowModel->GetMaterial(0)->GetTechnique(),
              shadowMaterial.material.GetTechnique());
    // The shadow material is a local, so the actor whose shadow was dressed from it goes before it
    // does.
    actor.reset();
}

TEST_F(ActorDrawTest, TheShadowLiesOnTheGroundPointTurnedToTheHeading) {
    PlacedActor& a = Shadowed();
    a.CreateShadowModel();
    ASSERT_NE(a.shadowModel, nullptr);
    a.committedMotion.groundPoint = {1.0f, 2.0f, 3.0f};
    // The heading has a part along z that must be dropped; what is left, (0.6, 0.8), already has
    // length 1. The normal below points straight up, so the ground adds no tilt.
    a.facingDir = {0.6f, 0.8f, 0.5f};
    a.slideNormal = {0.0f, 0.0f, 1.0f};
    a.UpdateShadow();
    const SceneNode& root = *a.shadowModel->GetNode(0);
    EXPECT_NEAR(root.GetPosition().x, 1.0f, 1e-6f);
    EXPECT_NEAR(root.GetPosition().y, 2.0f, 1e-6f);
    // The shadow lies 0.1 above the ground point: 3.0 gives 3.1.
    EXPECT_NEAR(root.GetPosition().z, 3.1f, 1e-6f);
    // The shadow's facing is the heading on the ground plane (the approximate root is within
    // a few thousandths).
    Vec3 facing;
    // A model faces -y at rest, so turning that vector by the root's rotation gives the direction
    // the shadow faces.
    QuaternionRotateVector(facing, root.rotation, {0.0f, -1.0f, 0.0f});
    EXPECT_NEAR(facing.x, 0.6f, 5e-3f);
    EXPECT_NEAR(facing.y, 0.8f, 5e-3f);
    EXPECT_NEAR(facing.z, 0.0f, 5e-3f);
}

TEST_F(ActorDrawTest, ACrawlingCharactersShadowShowsOnlyOnLevelGround) {
    // An up vector with z of 0.8 still shows the shadow and one of 0.4 does not, so the limit lies
    // between them; upside down counts as not level. The last case is level but hidden by the
    // flag, which wins.
    struct Case {
        Vec3 up;
        bool hiddenByMode;
        bool visible;
    } cases[] = {
        {{0, 0, 1}, false, true},   {{0, 0.6f, 0.8f}, false, true}, {{0, 0.8f, 0.4f}, false, false},
        {{0, 0, -1}, false, false}, {{0, 0, 1}, true, false},
    };
    for (const Case& k : cases) {
        PlacedActor& a = Shadowed();
        a.CreateShadowModel();
        ASSERT_NE(a.shadowModel, nullptr);
        a.SetMoveMode(Actor::ModeCrawl);
        // Set after SetMoveMode, so that UpdateShadow reads the case's values whatever the change
        // of mode does to them.
        a.upDir = k.up;
        a.shadowHidden = k.hiddenByMode;
        a.UpdateShadow();
        EXPECT_EQ(a.shadowModel->visible != 0, k.visible) << k.up.y << " " << k.hiddenByMode;
    }
}

} // namespace
