/*
 * Drives a deco through its life on in-memory files: a property record is read into an object,
 * LoadProperties makes the model and starts its animations, FinishInit ends the setup, and Update
 * and Draw then advance and pose it. The fixture holds the render scene, the level tables and the
 * file source that the helpers share, and the models and animations come from global managers that
 * are torn down after each test. Later tests reach the same decos through saved streams, clip keys
 * and script calls. Particle systems and sound emitters appear as followers of a deco's node.
 */
#include "world/Deco.h"

#include "engine/core/FileSystem.h"
#include "engine/core/MemoryStream.h"
#include "game/level/GameScriptFunctions.h"
#include "game/objects/MaterialDef.h"
#include "game/objects/ParticleSystem.h"
#include "game/script/EntityScriptHooks.h"
#include "game/script/LuaManager.h"
#include "scene/animation/AnimatedModelInstance.h"
#include "scene/animation/Animation.h"
#include "scene/animation/AnimationCache.h"
#include "scene/graph/RenderScene.h"
#include "scene/models/MeshData.h"
#include "scene/models/ModelManager.h"
#include "sound/SoundEmitter.h"
#include "tests/scene/models/ModelFixtures.h"
#include "tests/support/CountingFileSource.h"
#include "tests/world/DayNight.h"
#include "tests/world/LevelFixture.h"
#include "tools/lib/AnimationWriter.h"
#include "world/DecoDef.h"
#include "world/LevelClip.h"
#include "world/World.h"
#include "world/WorldObjectEnvironment.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// The body node turns about z over one second; the crate material's first layer scrolls.
std::vector<uint8_t> SpinAnimation() {
    AnimationDescription animation;
    AnimationNodeDescription body;
    // The name ties this track to the model's node, which the attach tests also look up as "body".
    body.name = "body";
    body.compressedRotations = false;
    body.rotation.times = {AnimationKeyTime(0, false), AnimationKeyTime(1000, false)};
    body.rotation.values = {Quat{0, 0, 0, 1}, Quat{0, 0, 1, 0}};
    animation.nodes.push_back(body);
    return WriteAnimation(animation);
}

// The offset along v goes from 0 to 1 in 1000 ms. There are no node tracks here, so the tests can
// follow the material's clock apart from the pose.
std::vector<uint8_t> ScrollAnimation() {
    AnimationDescription animation;
    AnimationTextureDescription crate;
    crate.name = "crate";
    AnimationLayerDescription layer;
    layer.uvOffset.times = {AnimationKeyTime(0, false), AnimationKeyTime(1000, false)};
    layer.uvOffset.values = {UvValue{0, 0}, UvValue{0, 1}};
    crate.layers.push_back(layer);
    animation.textures.push_back(crate);
    return WriteAnimation(animation);
}

// Tests use Make when an object needs an id or has to be changed before its properties are loaded,
// and Load when a plain deco will do. Objects stay in the level until TearDown, so they outlive
// the locals of a test body.
class DecoTest : public ::testing::Test {
protected:
    void SetUp() override {
        files = CountingFileSource::Install();
        files->Add("crate.zor", WriteModel(PlainModel()));
        // The same model as the crate under another name, so a difference in behaviour between the
        // two can come only from the name.
        files->Add("aim_sniperrifle.zor", WriteModel(PlainModel()));
        files->Add("spin.anim", SpinAnimation());
        // The same content as spin.anim. Tests tell the two apart by the cached source and the
        // name, not by the pose.
        files->Add("other.anim", SpinAnimation());
        files->Add("scroll.anim", ScrollAnimation());
        // Models loaded from here on join this scene, which lets tests count them with
        // GetRenderableCount.
        RenderScene::SetCurrent(&scene);
    }
    void TearDown() override {
        // The decos give their models back before the managers go.
        for (const auto& entity : level.owned) level.scene.entities.Remove(entity.get());
        // The loop above has taken the entities out of the scene's table, so the table holds no
        // pointer to an object destroyed here.
        level.owned.clear();
        RenderScene::SetCurrent(nullptr);
        ModelManager::Destroy();
        ShutdownMeshData();
        AnimationCache::Destroy();
        // The file source goes last, after the managers that loaded from it.
        FileSystem::DestroyInstance();
    }

    int32_t S(const std::string& text) { return level.S(text); }
    // A label's value is stored as a string from the level's table in the value's second field.
    // Ints uses the first field, and Text carries its characters in the value itself.
    PropertyRecordDesc Label(const char* name, const char* value) {
        PropertyRecordDesc property{'p', S(name), false, PropertyTypeMask(1), {}};
        PropertyValueDesc v;
        v.second = S(value);
        property.values.push_back(v);
        return property;
    }
    // One property holds the whole list, with one value for each number, so {50, 99} gives two
    // values and an empty list gives none.
    PropertyRecordDesc Ints(const char* name, std::vector<int32_t> values) {
        PropertyRecordDesc property{'p', S(name), false, PropertyTypeMask(2), {}};
        for (int32_t value : values) {
            PropertyValueDesc v;
            v.first = value;
            property.values.push_back(v);
        }
        return property;
    }
    PropertyRecordDesc Text(const char* name, const char* text) {
        PropertyRecordDesc property{'p', S(name), false, PropertyTypeMask(3), {}};
        PropertyValueDesc v;
        v.text = text;
        property.values.push_back(v);
        return property;
    }

    // An object of the class read from a record with the properties, in the scene's table.
    template <class T = Deco>
    T* Make(std::vector<PropertyRecordDesc> properties, int32_t id = 0) {
        // The callers' Label and Ints calls are arguments, so their strings are already in the
        // level's table when it is installed here.
        level.Install();
        EntityRecordDesc record;
        record.id = id;
        // A position other than the origin, so tests can see whether the placement reached the
        // model or the camera target.
        record.position[0] = 3.0f;
        record.properties = std::move(properties);
        bool read = false;
        T* object = level.ReadNew<T>(record, &read);
        EXPECT_TRUE(read);
        return object;
    }
    // Stops short of FinishInit. Tests that update a deco call it themselves first.
    Deco* Load(std::vector<PropertyRecordDesc> properties) {
        Deco* deco = Make(std::move(properties));
        deco->LoadProperties();
        return deco;
    }
    // A material definition of that colour with the id.
    MaterialDef* Material(int32_t id, uint32_t colour) {
        // Materials have to exist before a deco that names them is loaded, because the ids are
        // resolved during LoadProperties.
        auto* material = Make<MaterialDef>({}, id);
        material->GetMaterial().color = colour;
        return material;
    }
    // Reads the model's own first material, so it shows which list was applied last rather than
    // which lists the deco holds. The deco must have a model.
    static uint32_t ColourOf(const Deco* deco) { return deco->GetModel()->GetMaterial(0)->color; }

    RenderScene scene;
    BasicLevelFixture<World> level;
    std::shared_ptr<CountingFileSource> files;
};

} // namespace

TEST_F(DecoTest, WithoutAModelOnlyTheObjectsWorkIsDone) {
    Deco* deco = Load({Label("Animation", "spin.anim")});
    deco->FinishInit();
    EXPECT_EQ(deco->GetModel(), nullptr);
    EXPECT_EQ(deco->GetModelInstance(), nullptr);
    EXPECT_TRUE(deco->WantsUpdateList());
    EXPECT_TRUE(deco->WantsDrawList());
    // These calls all concern the model, and without one each must pass without effect. FindNode
    // answers null, and nothing joins the scene.
    deco->Update(40);
    deco->Draw();
    deco->PlayAnimation(PooledString("spin.anim"), true);
    deco->SetAnimationSpeed(1.0f);
    EXPECT_EQ(deco->FindNode(PooledString("body")), nullptr);
    EXPECT_EQ(scene.GetRenderableCount(), 0u);
    // The placement still reaches the camera target.
    deco->SyncSceneNode(0);
    EXPECT_EQ(deco->GetTargetPosition().x, 3.0f);
}

TEST_F(DecoTest, TheModelIsMadePlacedAndPlaysItsAnimation) {
    struct Case {
        // An empty value leaves the property out of the record, which shows the default: a deco
        // without UseLoop loops.
        std::optional<int32_t> useLoop;
        bool looping;
    };
    for (const Case& c : {Case{std::nullopt, true}, Case{0, false}, Case{1, true}}) {
        std::vector<PropertyRecordDesc> properties = {Label("Model", "crate.zor"),
                                                      Label("Animation", "spin.anim")};
        if (c.useLoop) properties.push_back(Ints("UseLoop", {*c.useLoop}));
        Deco* deco = Load(properties);
        AnimatedModelInstance* model = deco->GetModel();
        ASSERT_NE(model, nullptr);
        ASSERT_NE(model->player, nullptr);
        EXPECT_EQ(model->player->looping, c.looping);
        EXPECT_EQ(model->player->speed, 1.0f);
        const AnimationSource* spin =
            AnimationCache::GetInstance()->GetAnimation(PooledString("SPIN.anim"));
        EXPECT_EQ(model->GetAnimation(), spin);
        EXPECT_STREQ(deco->GetAnimationName().c_str(), "spin.anim");
        // The value a deco has while no clip plays on it. The clip test below expects it back once
        // a clip stops.
        EXPECT_EQ(model->deferredEvaluation, 2);
        EXPECT_EQ(model->GetNode(0)->GetPosition().x, 3.0f);
    }
    // One renderable for each of the three decos made in the loop, which all live until TearDown.
    EXPECT_EQ(scene.GetRenderableCount(), 3u);
    // A model the manager cannot load leaves the deco without one.
    EXPECT_EQ(Load({Label("Model", "missing.zor")})->GetModel(), nullptr);
}

TEST_F(DecoTest, UpdatesAdvanceTheAnimationAndDrawsPoseTheModel) {
    Deco* deco = Load({Label("Model", "crate.zor"), Label("Animation", "spin.anim")});
    deco->FinishInit();
    // Half of the 1000 ms turn. The last key is a half turn, whose half angle is 90 degrees, so
    // the middle has a half angle of 45 and z = sin 45 = 0.7071.
    deco->Update(500);
    EXPECT_EQ(deco->GetModel()->player->time, 500);
    deco->Draw();
    // Half way from identity to a half turn about z.
    EXPECT_NEAR(deco->GetModel()->GetNode(1)->rotation.z, 0.7071f, 3e-3f);
    deco->SetHidden(true);
    // A hidden deco's animation stands still: the time stays at 500 instead of reaching 600.
    deco->Update(100);
    EXPECT_EQ(deco->GetModel()->player->time, 500);
    EXPECT_FALSE(deco->GetModel()->visible);
}

TEST_F(DecoTest, AnimationSpeedIsClamped) {
    Deco* deco = Load({Label("Model", "crate.zor")});
    // The speed is held between 0.1 and 2: 5 comes down to 2, 0.01 goes up to 0.1, and 1.5 lies
    // inside and is kept.
    for (auto [asked, set] : {std::pair{5.0f, 2.0f}, {0.01f, 0.1f}, {1.5f, 1.5f}}) {
        deco->SetAnimationSpeed(asked);
        EXPECT_FLOAT_EQ(deco->GetModel()->player->speed, set) << asked;
    }
}

TEST_F(DecoTest, PlayingTheSameAnimationRestartsItAndAnotherSwitches) {
    Deco* deco = Load({Label("Model", "crate.zor"), Label("Animation", "spin.anim")});
    AnimatedModelInstance* model = deco->GetModel();
    const AnimationSource* spin = model->GetAnimation();
    // Moves the clock off zero, since otherwise a time of 0 after the next call would not prove a
    // restart.
    model->AdvanceTime(700);
    deco->PlayAnimation(PooledString("spin.anim"), false);
    EXPECT_EQ(model->player->time, 0);
    EXPECT_FALSE(model->player->looping);
    EXPECT_EQ(model->GetAnimation(), spin);
    // The other file has its own cached source, so the pointer differs although the keys are the
    // same.
    deco->PlayAnimation(PooledString("other.anim"), true);
    EXPECT_NE(model->GetAnimation(), spin);
    EXPECT_STREQ(deco->GetAnimationName().c_str(), "other.anim");
    // A name the cache does not have gives the model no animation.
    deco->PlayAnimation(PooledString("missing.anim"), true);
    EXPECT_EQ(model->GetAnimation(), nullptr);
}

TEST_F(DecoTest, NightAppliesTheNightListOnceAndAnEmptyOneKeepsTheDayMaterials) {
    // The sky is installed while this local lives and starts as day. The decos look at it again in
    // each Update, so changing the flag is enough to switch their materials.
    DayNight sky;
    Material(50, 0xFF0000FFu);
    Material(51, 0xFF00FF00u);
    Deco* both = Load(
        {Label("Model", "crate.zor"), Ints("Materials", {50}), Ints("MaterialsAlternate", {51})});
    Deco* dayOnly = Load({Label("Model", "crate.zor"), Ints("Materials", {50})});
    both->FinishInit();
    dayOnly->FinishInit();
    EXPECT_EQ(ColourOf(both), 0xFF0000FFu);
    sky.day = false;
    // Night falls for both. One changes to material 51, while the other has no night list and
    // keeps 50.
    both->Update(40);
    dayOnly->Update(40);
    EXPECT_EQ(ColourOf(both), 0xFF00FF00u);
    EXPECT_EQ(ColourOf(dayOnly), 0xFF0000FFu);
    // A second night update does not apply the list again.
    both->GetModel()->GetMaterial(0)->color = 1u;
    both->Update(40);
    EXPECT_EQ(ColourOf(both), 1u);
    sky.day = true;
    // The return of day is a change again, so the day list is applied and replaces the mark.
    both->Update(40);
    EXPECT_EQ(ColourOf(both), 0xFF0000FFu);
}

TEST_F(DecoTest, MaterialLinksResolveToMaterialsOnly) {
    Material(50, 0xFF0000FFu);
    Material(52, 0xFF0000FFu);
    Make<Entity>({}, 60); // no material
    struct Case {
        bool multi;
        std::vector<int32_t> day;
        bool hasNight;
        // How many of the ids end as materials. For {50, 99, 60, 52}, 99 names nothing and 60 is a
        // plain entity, which leaves 50 and 52, so 2.
        size_t dayCount;
    };
    // Without multi-materials only the first value counts; unknown ids and other kinds add
    // nothing; a missing list is empty and the model is still made.
    for (const Case& c : {Case{false, {50, 52}, true, 1}, Case{true, {50, 99, 60, 52}, true, 2},
                          Case{true, {50}, false, 1}}) {
        std::vector<PropertyRecordDesc> properties = {Label("Model", "crate.zor"),
                                                      Ints("UseMultiMaterials", {c.multi}),
                                                      Ints("Materials", c.day)};
        // The only night id is the plain entity, so the night list is empty whether the property
        // is there or not.
        if (c.hasNight) properties.push_back(Ints("MaterialsAlternate", {60}));
        Deco* deco = Load(properties);
        EXPECT_EQ(deco->GetDayMaterials().size(), c.dayCount);
        EXPECT_TRUE(deco->GetNightMaterials().empty());
        EXPECT_NE(deco->GetModel(), nullptr);
    }
}

TEST_F(DecoTest, ScopeModelsTakeTheScreensScaleOnlyFromAUnitScale) {
    // The scale is static and shared by all model instances, so the test puts it back to 1 at its
    // end. Otherwise later tests would inherit 0.8.
    ModelInstance::SetAimOverlayScale(0.8f); // a 552x1024 screen
    Deco* scope = Load({Label("Model", "aim_sniperrifle.zor")});
    Deco* crate = Load({Label("Model", "crate.zor")});
    scope->SyncSceneNode(0);
    crate->SyncSceneNode(0);
    EXPECT_FLOAT_EQ(scope->GetModel()->GetNode(0)->GetScale().x, 0.8f);
    EXPECT_FLOAT_EQ(crate->GetModel()->GetNode(0)->GetScale().x, 1.0f);
    // With x at 1.2 the scale is no longer one in every axis, so the next sync leaves it alone: x
    // stays 1.2 and does not become 0.96.
    scope->GetModel()->GetNode(0)->SetScale({1.2f, 1.0f, 1.0f});
    scope->SyncSceneNode(0);
    EXPECT_FLOAT_EQ(scope->GetModel()->GetNode(0)->GetScale().x, 1.2f);
    ModelInstance::SetAimOverlayScale(1.0f);
}

TEST_F(DecoTest, ALoadedDecoStartsItsSavedAnimationFromTheBeginning) {
    Deco* saved =
        Load({Label("Model", "crate.zor"), Label("Animation", "spin.anim"), Ints("UseLoop", {0})});
    // Runs 5000 ms into a 1000 ms animation that does not loop, so the player is finished when it
    // is saved.
    saved->GetModel()->AdvanceTime(5000);
    ASSERT_TRUE(saved->GetModel()->player->finished);
    MemoryStream out(PooledString("save"));
    saved->Save(out);
    Deco* restored = Load({Label("Model", "crate.zor"), Label("Animation", "other.anim")});
    // The target differs from the saved deco in animation, time and looping, so each value checked
    // after the load must have been changed by it.
    restored->GetModel()->AdvanceTime(300);
    // Saving left the stream's position behind the record, so it has to go back before reading.
    out.Seek(0);
    ASSERT_TRUE(restored->Load(out));
    EXPECT_STREQ(restored->GetAnimationName().c_str(), "spin.anim");
    EXPECT_EQ(restored->GetModel()->player->time, 0);
    EXPECT_FALSE(restored->GetModel()->player->looping);
    // The looping and finished states come from the record, while the time does not: it restarts
    // at 0 rather than at the saved position.
    EXPECT_TRUE(restored->GetModel()->player->finished);
    // A record cut inside the name fails and changes nothing.
    const uint8_t cut[] = {Deco::SavedAnimation, 9, 0, 's', 'p'};
    // The record announces a name of 9 characters, the length of spin.anim, but only two follow.
    MemoryStream shortRecord(cut, sizeof cut, PooledString("cut"));
    EXPECT_FALSE(restored->Load(shortRecord));
    EXPECT_STREQ(restored->GetAnimationName().c_str(), "spin.anim");
}

// Binds script hooks as the game's environment does, here without a script host.
struct ScriptingSky : DayNight {
    // The hooks have no script host, so tests read the recorded scripts back instead of looking
    // for their effects.
    std::unique_ptr<ObjectScriptHooks> BindScriptHooks(Entity& owner) override {
        auto hooks = std::make_unique<EntityScriptHooks>(nullptr);
        hooks->Bind(&owner);
        return hooks;
    }
};

TEST_F(DecoTest, ClipKeysStartAnimationsAndRecordInlineScripts) {
    // Must be installed before the deco is loaded, because the hooks are bound by the time Load
    // returns.
    ScriptingSky sky;
    Deco* deco = Load({Label("Model", "crate.zor"), Text("OnAnimatedScript", "Wave()")});
    ASSERT_NE(deco->GetScriptHooks(), nullptr);
    EXPECT_EQ(EntityScriptHooks::Of(deco->GetScriptHooks())->GetOwner(), deco);
    LevelClip clip;
    // The clip's id and frame rate come back below as the recorded script's id and number.
    clip.id = 50;
    clip.frameRate = 30;
    deco->BindClip(&clip);
    EntityRecordDesc keys;
    // Four keys with two effects: the lower-case name still starts the animation, the first script
    // is recorded, and the empty script and the unknown property add nothing.
    keys.properties = {Label("animation", "spin.anim"), Text("OnAnimatedScript", "Jump()"),
                       Text("OnAnimatedScript", ""), Label("Other", "other.anim")};
    level.Install();
    // Serves only to turn the record into properties that can be handed to the deco as clip keys.
    Entity track;
    ASSERT_TRUE(level.ReadInto(track, keys));
    for (EntityProperty& key : *track.GetProperties()) deco->OnClipPropertyChanged(key, 1000);
    EXPECT_STREQ(deco->GetAnimationName().c_str(), "spin.anim");
    EXPECT_TRUE(deco->GetModel()->player->looping);
    const auto& scripts = EntityScriptHooks::Of(deco->GetScriptHooks())->GetInlineScripts();
    // Only the key's script is there. The deco's own "Wave()" is not recorded by loading it.
    ASSERT_EQ(scripts.size(), 1u);
    EXPECT_EQ(scripts[0].text, "Jump()");
    EXPECT_EQ(scripts[0].self, deco);
    EXPECT_EQ(scripts[0].other, nullptr);
    EXPECT_EQ(scripts[0].id, 50);
    EXPECT_EQ(scripts[0].number, 30);
    // The clip is a local and the deco lives on until TearDown, so the deco must let go of it
    // here.
    deco->BindClip(nullptr);
}

TEST_F(DecoTest, WithoutAnEnvironmentNoScriptIsBoundOrRun) {
    Deco* deco = Load({Label("Model", "crate.zor"), Text("OnAnimatedScript", "Wave()")});
    EXPECT_EQ(deco->GetScriptHooks(), nullptr);
    EntityRecordDesc keys;
    keys.properties = {Text("OnAnimatedScript", "Jump()")};
    level.Install();
    Entity track;
    ASSERT_TRUE(level.ReadInto(track, keys));
    // With no environment there are no hooks, and a script key must be passed over without
    // creating them.
    for (EntityProperty& key : *track.GetProperties()) deco->OnClipPropertyChanged(key, 1000);
    EXPECT_EQ(deco->GetScriptHooks(), nullptr);
}

TEST_F(DecoTest, ATextureAnimationScrollsAndRestartsFromItsStart) {
    Deco* deco = Load({Label("Model", "crate.zor"), Label("TexAnimation", "scroll.anim")});
    AnimatedModelInstance* model = deco->GetModel();
    ASSERT_NE(model->materialPlayer, nullptr);
    EXPECT_TRUE(model->materialPlayer->looping);
    deco->FinishInit();
    deco->Update(400);
    // The texture animation has its own player, which Update advances although the deco has no
    // node animation.
    EXPECT_EQ(model->materialPlayer->time, 400);
    deco->SetTextureAnimation(PooledString("scroll.anim"));
    EXPECT_EQ(model->materialPlayer->time, 0);
    // The restart keeps the time that was reached as the previous time, so the jump from 400 to 0
    // stays visible to the player.
    EXPECT_EQ(model->materialPlayer->previousTime, 400);
}

TEST_F(DecoTest, ACharacterKeepsTheModelSettingsForLater) {
    Deco* character = Make({Label("Model", "crate.zor"), Label("Animation", "spin.anim"),
                            Ints("AnimSpeed", {3}), Label("TexAnimation", "scroll.anim")});
    // Has to be set between reading and LoadProperties, which is why this test uses Make and not
    // Load.
    character->createModelAtLoad = false;
    character->LoadProperties();
    EXPECT_EQ(character->GetModel(), nullptr);
    const DecoModelSettings* settings = character->GetModelSettings();
    ASSERT_NE(settings, nullptr);
    EXPECT_STREQ(settings->model.c_str(), "crate.zor");
    EXPECT_STREQ(settings->animation.c_str(), "spin.anim");
    EXPECT_STREQ(settings->textureAnimation.c_str(), "scroll.anim");
    // The settings say false when UseLoop is missing, unlike a deco that makes its model at load,
    // which then loops.
    EXPECT_FALSE(settings->loop);
    EXPECT_EQ(settings->animationSpeed, 3);
    // The model's file was never opened: only its name was kept.
    EXPECT_EQ(files->OpenCount("crate.zor"), 0);

    Material(50, 0xFF0000FFu);
    auto* def = Make<DecoDef>({Label("Model", "crate.zor"), Ints("UseLoop", {1}),
                               Ints("UseMultiMaterials", {1}), Ints("Materials", {50, 50})});
    def->LoadProperties();
    EXPECT_TRUE(def->modelSettings.loop);
    EXPECT_TRUE(def->useMultiMaterials);
    // An id listed twice counts twice; the list is not reduced to distinct materials.
    EXPECT_EQ(def->dayMaterials.size(), 2u);
    EXPECT_FALSE(def->GetPruneProperties());
}

TEST_F(DecoTest, AClipThatPlaysOnADecoPosesItAtOnceButNotOnACharacter) {
    // A character keeps its own pose mode while a clip plays on it.
    struct Character : Deco {
        int GetTypeIndex() const override { return 3; }
    };
    // The index is static, so it is put back at the end for the other tests. Here 2 stands for the
    // deco, against the character's 3.
    const int32_t registered = Deco::typeIndex;
    Deco::typeIndex = 2;
    LevelClip clip;
    for (Deco* deco : {Load({Label("Model", "crate.zor")}),
                       static_cast<Deco*>(Make<Character>({Label("Model", "crate.zor")}))}) {
        // Load has already made the plain deco's model, while the character comes from Make and
        // still needs it.
        if (!deco->GetModel()) deco->LoadProperties();
        // Only the plain deco changes to 0 while a clip plays. The character stays at 2
        // throughout.
        const int32_t playing = deco->GetTypeIndex() == 2 ? 0 : 2;
        deco->SetClipPlaying(true); // no clip bound: not playing
        EXPECT_EQ(deco->GetModel()->deferredEvaluation, 2);
        deco->BindClip(&clip);
        deco->SetClipPlaying(true);
        EXPECT_EQ(deco->GetModel()->deferredEvaluation, playing);
        deco->SetClipPlaying(false);
        EXPECT_EQ(deco->GetModel()->deferredEvaluation, 2);
        deco->BindClip(nullptr);
    }
    Deco::typeIndex = registered;
}

TEST_F(DecoTest, ScriptsAttachADecoToANodeOfAnotherAndDetachIt) {
    // The ids are how the script calls below name the two decos.
    Deco* parent = Make({Label("Model", "crate.zor")}, 601);
    Deco* child = Make({Label("Model", "crate.zor")}, 602);
    parent->LoadProperties();
    child->LoadProperties();
    SceneNode* root = child->GetModel()->GetNode(0);
    SceneNode* body = parent->FindNode(PooledString("body"));
    ASSERT_NE(root, nullptr);
    ASSERT_NE(body, nullptr);
    LuaManager host;
    RegisterScriptFunctions(host);
    // A node the parent lacks, the child itself, a missing parent: nothing is attached.
    ASSERT_TRUE(host.RunChunk("Attach(602, 601, 'wing') Attach(602, 602, 'body') "
                              "Attach(602, 999, 'body') Attach(602, 601)",
                              "attach"));
    EXPECT_EQ(root->GetAttachTarget(), nullptr);
    // A failed attach leaves the child where its record placed it, at x = 3.
    EXPECT_EQ(child->GetPosition()->x, 3.0f);

    ASSERT_TRUE(host.RunChunk("Attach(602, 601, 'body')", "attach"));
    EXPECT_EQ(root->GetAttachTarget(), body);
    EXPECT_TRUE(child->GetModel()->isAttached);
    // Once attached, the child's position is cleared, so it sits at the node instead of 3 away
    // from it.
    EXPECT_EQ(child->GetPosition()->x, 0.0f);
    ASSERT_TRUE(host.RunChunk("Detach(602)", "attach"));
    EXPECT_EQ(root->GetAttachTarget(), nullptr);
    EXPECT_FALSE(child->GetModel()->isAttached);
}

TEST_F(DecoTest, ParticleSystemsAndSoundEmittersFollowANodeUntilItGoes) {
    Deco* parent = Make({Label("Model", "crate.zor")}, 611);
    parent->LoadProperties();
    auto* particles = Make<ParticleSystem>({}, 612);
    auto* emitter = Make<SoundEmitter>({}, 613);
    SceneNode* body = parent->FindNode(PooledString("body"));
    ASSERT_NE(body, nullptr);
    LuaManager host;
    RegisterScriptFunctions(host);
    ASSERT_TRUE(host.RunChunk("Attach(612, 611, 'wing') Attach(613, 999, 'body')", "follow"));
    EXPECT_EQ(particles->GetFollowedNode(), nullptr);
    EXPECT_EQ(emitter->GetFollowedNode(), nullptr);
    ASSERT_TRUE(host.RunChunk("Attach(612, 611, 'body') Attach(613, 611, 'body')", "follow"));
    EXPECT_EQ(particles->GetFollowedNode(), body);
    EXPECT_EQ(emitter->GetFollowedNode(), body);
    // Following moves nothing of the parent's model.
    EXPECT_FALSE(parent->GetModel()->isAttached);
    // Each follower is detached on its own: the emitter stays on the node that the particles
    // leave.
    ASSERT_TRUE(host.RunChunk("Detach(612)", "follow"));
    EXPECT_EQ(particles->GetFollowedNode(), nullptr);
    EXPECT_EQ(emitter->GetFollowedNode(), body);

    // A node that goes lets its followers go: the next update follows nothing.
    {
        SceneNode passing;
        particles->AttachToNode(&passing);
        // The emitter still follows the body here and moves to the new node without a detach in
        // between.
        emitter->AttachToNode(&passing);
    }
    EXPECT_EQ(particles->GetFollowedNode(), nullptr);
    EXPECT_EQ(emitter->GetFollowedNode(), nullptr);
    // An update after the node is gone must run without touching it.
    emitter->Update(40);
}
