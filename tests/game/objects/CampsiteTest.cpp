// Campsites read from their level records in a world with the player, the camera manager, the
// effect manager, the lens flare's time of day and a text table that names the campsites. Each
// camp deco stands at its place unturned; its model's "MC_Dummy" is one unit along y from the
// root, "Camera_Dummy" two back and one and a half up, "Campsite_Fire_Dummy" half a unit up.
// The gameplay state is the recording hooks below; the campsite menu is not built, so tests make
// the registry and state calls its choices make.
#include "game/objects/Campsite.h"

#include "engine/core/FileSystem.h"
#include "engine/core/System.h"
#include "engine/core/TextTable.h"
#include "fx/effects/Effect.h"
#include "fx/effects/EffectManager.h"
#include "fx/effects/ModelInstancePool.h"
#include "game/characters/Player.h"
#include "game/characters/PlayerController.h"
#include "game/objects/CampsiteRegistry.h"
#include "game/objects/LensFlare.h"
#include "game/objects/Trigger.h"
#include "game/objects/camera/Camera.h"
#include "game/objects/camera/CameraManager.h"
#include "game/quests/AchievementManager.h"
#include "game/script/EntityScriptHooks.h"
#include "gui/hud/Minimap.h"
#include "platform/AndroidLog.h"
#include "scene/animation/AnimationCache.h"
#include "scene/graph/CameraNode.h"
#include "scene/graph/SceneNode.h"
#include "tests/scene/graph/SquareLens.h"
#include "tests/scene/models/ModelFixtures.h"
#include "tests/support/CountingFileSource.h"
#include "tests/support/RecordingRenderer.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestApplication.h"
#include "tests/world/LevelFixture.h"
#include "tools/lib/TextPackWriter.h"
#include "world/Deco.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The same step is given to the application's clock and to each Update, so the two agree on how
// much time has passed.
constexpr int32_t StepMs = 40;
// These fixed ids lie below 100, where the ids given out by MakeCampsite begin, so the two ranges
// cannot collide.
constexpr int32_t DayEffectId = 40;
constexpr int32_t NightEffectId = 41;
constexpr int32_t IntroCameraId = 42;
constexpr int32_t NotACameraId = 43;
// While the HUD mode hook returns this value the campsite takes its menu to be open. Any other
// value lets a resting campsite open it again.
constexpr int32_t CampsiteMenuHudMode = 6;
// No test makes a campsite with this level index, so refreshing for it unlocks no entry.
constexpr int32_t OtherLevel = 9;
// The World's checkpoint placement counting from the first checkpoint.
constexpr int32_t WarpFromFirst = 0;
const Vec3 CampA{10.0f, 20.0f, 0.0f};
const Vec3 CampB{-30.0f, 5.0f, 2.0f};
const Vec3 SeatOffset{0.0f, 1.0f, 0.0f};

// What the gameplay state would do with the hooks' calls.
struct FakeGameplay {
    bool cinematic = false;
    int32_t fadeKind = 0;
    // Starts true, turns false when a fade begins and stays so until a test sets it again. No
    // time-out ends a fade here, so a test decides exactly which step sees it finished.
    bool fadeFinished = true;
    int32_t hudMode = 0;
    int32_t menuOpens = 0;
    Campsite* menuCampsite = nullptr;
    int32_t saves = 0;
};
// At namespace scope because the hooks below are lambdas without captures and can reach nothing
// else.
FakeGameplay game;

void InstallFakeGameplay() {
    game = {};
    // The hooks are filled by position: cinematic query, cinematic switch, fade start, fade query,
    // HUD mode, menu, save. The two queries have the same signature, so swapping them would still
    // compile and only show as wrong behaviour.
    Campsite::gameHooks = {[] { return game.cinematic; },
                           [](bool on, bool, bool) { game.cinematic = on; },
                           [](int32_t kind, int32_t, float) {
                               game.fadeKind = kind;
                               game.fadeFinished = false;
                           },
                           [] { return game.fadeFinished; },
                           [] { return game.hudMode; },
                           [](Campsite* campsite) {
                               ++game.menuOpens;
                               game.menuCampsite = campsite;
                               // Setting the mode here makes the campsite's next step see the menu
                               // as open; otherwise it would open another one on every step.
                               game.hudMode = CampsiteMenuHudMode;
                           },
                           [] { ++game.saves; }};
}

// Without the nodes the model gives the campsite no seat, camera or fire position, which is how
// the fallback to the deco's own place gets tested.
ModelDescription CampModel(bool withNodes) {
    ModelDescription model = PlainModel();
    if (!withNodes) return model;
    ModelNodeDescription seat = Node("MC_Dummy", 0, 1);
    seat.position = SeatOffset;
    ModelNodeDescription eye = Node("Camera_Dummy", 0, 1);
    eye.position = {0.0f, -2.0f, 1.5f};
    ModelNodeDescription fire = Node("Campsite_Fire_Dummy", 0, 1);
    fire.position = {0.0f, 0.0f, 0.5f};
    model.nodes.insert(model.nodes.end(), {seat, eye, fire});
    return model;
}

Vec3 Plus(const Vec3& a, const Vec3& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}

class CampsiteTest : public ::testing::Test {
protected:
    void SetUp() override {
        System::SetApplication(&app, "CampsiteTest");
        app.SetStepTime(StepMs);
        // The models are served from memory, so the source has to be in place before MakeCampsite
        // loads the first deco.
        files = CountingFileSource::Install();
        files->Add("camp.zor", WriteModel(CampModel(true)));
        files->Add("bare.zor", WriteModel(CampModel(false)));
        SetSquareLens(node, 1.0f, 100.0f);
        node.Update();
        // Held by a plain pointer so that TearDown can choose the moment it goes: after the
        // level's objects, while the World still exists.
        cameras = new CameraManager(&node);
        walking.cameraType = CameraSettings::FixedCamera;
        // The camera that is active before any rest. Tests compare against it to see whether a
        // campsite switched to its intro camera or left the view alone.
        cameras->SetCamera(&walking, 0, 1.0f, 0, false);

        TextPackWriter pack(1);
        // Counting from 1 gives camp_a index 1, camp_b 2 and camp_c 3, so no campsite has the
        // index 0.
        int index = 1;
        for (const char* name : {"camp_a", "camp_b", "camp_c"}) {
            pack.SetText(0, uint16_t(index), name);
            pack.SetId(name, uint16_t(index++));
        }
        EXPECT_TRUE(pack.Save(dir.File("texts")));
        texts.SetPackName(dir.File("texts").c_str());
        EXPECT_TRUE(texts.Load(0));

        // Campsite definitions refer to these objects by id, so they are in the world before the
        // first campsite is made.
        level.AddNew<Effect>(DayEffectId);
        level.AddNew<Effect>(NightEffectId);
        introCamera = level.AddNew<Camera>(IntroCameraId);
        introCamera->settings.cameraType = CameraSettings::FixedCamera;
        level.AddNew<Entity>(NotACameraId);
        // Away from both camps, so that finding the player at a seat proves that he was moved.
        player.SetTransform({0.0f, 0.0f, 3.0f}, Quat{}, Vec3{1.0f, 1.0f, 1.0f});
        level.scene.SetPlayer(&player);
        // Every name first: installing the string table again would move the names of the
        // objects read before.
        for (const char* name : {"Model",
                                 "DefaultEnabled",
                                 "Name",
                                 "Level",
                                 "DecoAnimationStart",
                                 "DecoAnimationIdle",
                                 "PlayerStartAnimation",
                                 "PlayerIdleAnimation",
                                 "PlayerEndAnimation",
                                 "DayEffect",
                                 "NightEffect",
                                 "IntroCamera",
                                 "deco",
                                 "CAMPGLOBALID",
                                 "CampsiteDef",
                                 "camp.zor",
                                 "bare.zor",
                                 "camp_a",
                                 "camp_b",
                                 "camp_c",
                                 "camp_start",
                                 "camp_idle",
                                 "sit_down",
                                 "sit_idle",
                                 "get_up"})
            level.S(name);
        level.Install();
        InstallFakeGameplay();
        // Cleared last, so that messages from the set-up cannot influence the log checks of a
        // test.
        AndroidLogClearCapture();
    }
    void TearDown() override {
        Campsite::gameHooks = {};
        // Each object leaves the World's table before the next line frees it; the other way round
        // the table would hold pointers to freed objects when the World is destroyed.
        for (const auto& entity : level.owned) level.scene.entities.Remove(entity.get());
        level.owned.clear();
        // The player is a member of the fixture and not one of the owned objects, so the World is
        // told separately to let go of him.
        level.scene.SetPlayer(nullptr);
        delete cameras;
        // The order goes from the model instances to the models, animations and mesh data, and
        // ends with the file system that served them.
        ModelInstancePool::DestroyInstance();
        ModelManager::Destroy();
        AnimationCache::Destroy();
        ShutdownMeshData();
        FileSystem::DestroyInstance();
        System::SetApplication(nullptr, "");
    }
    PropertyRecordDesc Int(const char* name, int32_t value) {
        return Property(level.S(name), 2, {IntValue(value)});
    }
    // Text goes through the level's string table and leaves the number at 0, while Int carries its
    // value directly. A string used here should also be in the list in SetUp, which is entered
    // before the table is installed.
    PropertyRecordDesc Text(const char* name, const char* value) {
        return Property(level.S(name), 1, {IntValue(0, level.S(value))});
    }
    // A campsite at place whose id entity is named name (in the level of levelIndex), with a
    // deco of the model and a definition whose intro camera is the object of cameraId.
    Campsite* MakeCampsite(const Vec3& place, const char* name, int32_t levelIndex = 0,
                           const char* modelName = "camp.zor", int32_t cameraId = IntroCameraId) {
        // One campsite takes four ids: the deco, the id entity, the definition and the campsite
        // itself, in that order. The first uses 100 to 103, the second 110 to 113.
        const int32_t base = nextId;
        nextId += 10;
        EntityRecordDesc deco;
        deco.id = base;
        std::copy_n(&place.x, 3, deco.position);
        deco.properties = {Text("Model", modelName), Int("DefaultEnabled", 1)};
        EntityRecordDesc id;
        id.id = base + 1;
        id.properties = {Text("Name", name), Int("Level", levelIndex)};
        EntityRecordDesc def;
        def.id = base + 2;
        def.properties = {
            Text("DecoAnimationStart", "camp_start"), Text("DecoAnimationIdle", "camp_idle"),
            Text("PlayerStartAnimation", "sit_down"), Text("PlayerIdleAnimation", "sit_idle"),
            Text("PlayerEndAnimation", "get_up"),     Int("DayEffect", DayEffectId),
            Int("NightEffect", NightEffectId),        Int("IntroCamera", cameraId)};
        EntityRecordDesc camp;
        camp.id = base + 3;
        std::copy_n(&place.x, 3, camp.position);
        // The links' names are matched without case.
        camp.properties = {Int("deco", base), Int("CAMPGLOBALID", base + 1),
                           Int("CampsiteDef", base + 2), Int("DefaultEnabled", 1)};
        // The linked objects are read before the campsite, since its record only names them by id
        // and its own loading has to find them. The deco is even fully initialised by then, so its
        // model instance is there to be shared.
        auto* decoObject = level.ReadNew<Deco>(deco);
        decoObject->LoadProperties();
        decoObject->FinishInit();
        // Gives the deco an animation of its own to return to. The campsite replaces it during a
        // rest, and tests look for burning again once the campsite is idle.
        decoObject->PlayAnimation(PooledString("burning"), true);
        Entity* idObject = level.Read(id);
        level.Read(def);
        // Entries keep the order of these calls, so the first campsite a test makes is entry 0.
        registry.Add(idObject);
        auto* campsite = level.ReadNew<Campsite>(camp);
        registry.AddCampsite(campsite);
        campsite->LoadProperties();
        campsite->FinishInit();
        return campsite;
    }
    // The loading step's refresh, for a level none of the campsites lies in.
    void Loaded() { registry.Refresh(OtherLevel); }
    int32_t IdOf(const char* name) { return texts.GetIndexByName(PooledString(name)); }
    Vec3 PlayerAt() const { return *player.GetPosition(); }
    static int32_t Count(const Campsite& campsite, int32_t event) {
        const EntityScriptHooks* hooks = campsite.GetHooks();
        // A campsite without hooks has fired nothing, so it counts as 0 instead of failing.
        if (!hooks) return 0;
        const auto& fired = hooks->GetFired();
        return int32_t(std::count_if(fired.begin(), fired.end(),
                                     [event](const auto& f) { return f.event == event; }));
    }
    static void ExpectNear(const Vec3& a, const Vec3& b, const char* what) {
        EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
        EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
        EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
    }
    // Up to the rest menu: used, then one step.
    void SitDown(Campsite& campsite) {
        // Interact only starts the sitting down; the step after it opens the menu and enters
        // Resting. The fake HUD mode is then left at the menu's value.
        campsite.Interact();
        campsite.Update(StepMs);
    }
    // The fade out runs out and the next step passes the time.
    void FinishFade(Campsite& campsite) {
        // Covers one fade only: starting the next one sets the flag back to false.
        game.fadeFinished = true;
        campsite.Update(StepMs);
    }

    RecordingSystem system;
    TestApplication app;
    TempDir dir;
    TextTable texts;
    std::shared_ptr<CountingFileSource> files;
    // The camera manager keeps working on this node, so it is a member and outlives the manager
    // deleted in TearDown.
    CameraNode node{Vec3{0.0f, 10.0f, 1.3f}, Quat{}};
    CameraManager* cameras = nullptr;
    CameraSettings walking;
    // Declared before the level and so destroyed after it: the World goes first.
    Player player;
    BasicLevelFixture<World> level;
    // After the World, which would delete the current ones it finds: these go first.
    EffectManager effects;
    LensFlare flare;
    AchievementManager achievements;
    CampsiteRegistry registry;
    Camera* introCamera = nullptr;
    int32_t nextId = 100;
};

} // namespace

TEST_F(CampsiteTest, ItsRecordLinksTheDecoTheGlobalIdAndTheIntroCamera) {
    Campsite* camp = MakeCampsite(CampA, "camp_b");
    // No message mentioning a campsite means that every link in the record was resolved.
    EXPECT_FALSE(AndroidLogContains("KESTRIN", "Campsite"));
    // The second name of the pack is used, so an index that was merely the first one would not
    // pass.
    EXPECT_EQ(camp->GetGlobalId(), IdOf("camp_b"));
    EXPECT_NE(camp->GetGlobalId(), IdOf("camp_a"));
    ASSERT_NE(camp->GetDeco(), nullptr);
    EXPECT_EQ(camp->GetModelInstance(), camp->GetDeco()->GetModelInstance());
    EXPECT_EQ(camp->GetIntroCamera(), introCamera);
    EXPECT_EQ(camp->GetRestState(), Campsite::Idle);
    EXPECT_EQ(registry.FindByGlobalId(IdOf("camp_b")), camp);
    EXPECT_EQ(registry.FindByGlobalId(IdOf("camp_c")), nullptr);
}

TEST_F(CampsiteTest, RestingByDayTurnsToNightAndStandsThePlayerUpAtTheSeat) {
    Campsite* camp = MakeCampsite(CampA, "camp_a");
    // Refreshing for a level without campsites leaves the entry locked, so the unlocking seen
    // below has to come from using the campsite.
    Loaded();
    camp->Update(StepMs);
    ASSERT_NE(camp->GetDayEffect(), nullptr) << "the day fire burns";
    EXPECT_EQ(camp->GetNightEffect(), nullptr);

    camp->Interact();
    EXPECT_TRUE(game.cinematic);
    EXPECT_EQ(camp->GetRestState(), Campsite::SittingDown);
    EXPECT_EQ(registry.current, camp) << "current and unlocked before the menu opens";
    EXPECT_TRUE(registry.GetEntries()[0].unlocked);
    EXPECT_EQ(game.menuOpens, 0);
    EXPECT_EQ(camp->GetDeco()->GetAnimationName(), PooledString("camp_start"));

    camp->Update(StepMs);
    EXPECT_EQ(game.menuOpens, 1);
    EXPECT_EQ(game.menuCampsite, camp);
    EXPECT_EQ(camp->GetRestState(), Campsite::Resting);
    EXPECT_EQ(camp->GetDeco()->GetAnimationName(), PooledString("camp_idle"));
    // The HUD mode still says menu, so this step must not open a second one. Setting the mode to 0
    // below stands for closing it, and since no rest was chosen the campsite asks again.
    camp->Update(StepMs);
    EXPECT_EQ(game.menuOpens, 1) << "the menu is up";
    game.hudMode = 0; // closed without a choice
    camp->Update(StepMs);
    EXPECT_EQ(game.menuOpens, 2) << "reopened";

    // The menu's rest choice by day.
    camp->SetRestState(Campsite::PassingToNight);
    EXPECT_EQ(game.fadeKind, Campsite::FadeOut);
    // With the fade unfinished the step changes nothing: the state waits and it is still day, so
    // the player never sees the light jump.
    camp->Update(StepMs);
    EXPECT_EQ(camp->GetRestState(), Campsite::PassingToNight) << "the fade is still running";
    EXPECT_TRUE(flare.IsDay());

    // A single step does the whole change behind the dark screen: the time of day, the fade in,
    // the player's place, the camera, the checkpoint and the enter event. The seat is CampA plus
    // the seat offset, (10, 21, 0).
    FinishFade(*camp);
    EXPECT_FALSE(flare.IsDay());
    EXPECT_EQ(game.fadeKind, Campsite::FadeIn);
    EXPECT_EQ(camp->GetRestState(), Campsite::GettingUp);
    ExpectNear(PlayerAt(), Plus(CampA, SeatOffset), "at the seat");
    ExpectNear(Trigger::ReferencePoint, Plus(CampA, SeatOffset), "reference point");
    EXPECT_EQ(cameras->GetActiveCamera(), &introCamera->settings);
    EXPECT_NE(introCamera->settings.dummyNode, nullptr) << "mounted at the camera node";
    EXPECT_EQ(level.scene.GetCurrentCheckpoint(), camp);
    EXPECT_EQ(Count(*camp, Campsite::OnEnterEvent), 1);
    EXPECT_EQ(game.saves, 0);

    // The fade in is still marked as running, yet this step reaches Idle: getting up does not wait
    // for it. Saving happens here and not earlier, once the player is free again.
    camp->Update(StepMs);
    EXPECT_EQ(camp->GetRestState(), Campsite::Idle);
    EXPECT_FALSE(game.cinematic);
    EXPECT_EQ(game.saves, 1);
    EXPECT_EQ(InteractionComponent::GetCurrent(), static_cast<InteractionComponent*>(camp));
    EXPECT_EQ(camp->GetDeco()->GetAnimationName(), PooledString("burning")) << "saved animation";

    // The fires are exchanged in a step and not at the moment the time changes. A live count of 1
    // shows that the day effect was really released and not just forgotten.
    camp->Update(StepMs);
    EXPECT_EQ(camp->GetDayEffect(), nullptr);
    EXPECT_NE(camp->GetNightEffect(), nullptr) << "the night fire burns";
    EXPECT_EQ(effects.GetLiveCount(), 1);
}

TEST_F(CampsiteTest, TravelEndsStandingAtTheChosenCampsite) {
    Campsite* a = MakeCampsite(CampA, "camp_a");
    Campsite* b = MakeCampsite(CampB, "camp_b");
    Loaded();
    SitDown(*a);
    // The menu lists every entry's campsite but the current one.
    std::vector<Campsite*> listed;
    // Entries hold only ids, and an entry may have no campsite in this world, so the lookup can
    // give null and is checked before the comparison.
    for (const auto& entry : registry.GetEntries())
        if (Campsite* c = registry.FindByGlobalId(entry.globalId); c && c != registry.current)
            listed.push_back(c);
    ASSERT_EQ(listed, std::vector<Campsite*>{b});

    // Travelling is nothing but a change of the current campsite before the rest begins. When the
    // fade ends, a finds that it is no longer current and passes the getting up on to b.
    registry.MarkVisited(b);
    a->SetRestState(Campsite::PassingToNight);
    FinishFade(*a);
    EXPECT_EQ(a->GetRestState(), Campsite::Idle);
    EXPECT_EQ(a->GetDeco()->GetAnimationName(), PooledString("burning"));
    EXPECT_EQ(b->GetRestState(), Campsite::GettingUp);
    ExpectNear(PlayerAt(), Plus(CampB, SeatOffset), "at the chosen seat");
    EXPECT_EQ(level.scene.GetCurrentCheckpoint(), b);
    // The enter event belongs to the place of arrival, so the campsite the player left must not
    // fire it.
    EXPECT_EQ(Count(*a, Campsite::OnEnterEvent), 0);
    EXPECT_EQ(Count(*b, Campsite::OnEnterEvent), 1);
    EXPECT_TRUE(game.cinematic) << "a left idle without leaving cinematic mode: it was not current";

    // The last part is done by b alone: it ends cinematic mode and saves. A total of one save
    // shows that a did not save when it went idle.
    b->Update(StepMs);
    EXPECT_EQ(b->GetRestState(), Campsite::Idle);
    EXPECT_FALSE(game.cinematic);
    EXPECT_EQ(game.saves, 1);
}

TEST_F(CampsiteTest, APlacementAtACampsiteRisesAtTheCurrentOneOrHereAfterALoad) {
    Campsite* a = MakeCampsite(CampA, "camp_a");
    Campsite* b = MakeCampsite(CampB, "camp_b");
    // Right after a load nobody rested anywhere: the placement's campsite becomes current.
    Loaded();
    // Only b is put among the checkpoints, so checkpoint 0 is b although a was made first.
    level.scene.GetCheckpoints().Add(b);
    level.scene.WarpToCheckpoint(0, WarpFromFirst);
    EXPECT_EQ(b->GetRestState(), Campsite::GettingUp);
    // With no current campsite there is nothing to forward to, so b takes that role itself instead
    // of sending the player nowhere.
    EXPECT_EQ(registry.current, b);
    ExpectNear(PlayerAt(), Plus(CampB, SeatOffset), "after a load");
    b->Update(StepMs);
    EXPECT_EQ(b->GetRestState(), Campsite::Idle);

    // A placement at a campsite that is not current forwards to the current one.
    registry.MarkVisited(a);
    // Forwarding happens within this call: b is idle again and a is getting up without any step in
    // between.
    b->SetRestState(Campsite::GettingUp);
    EXPECT_EQ(b->GetRestState(), Campsite::Idle);
    EXPECT_EQ(a->GetRestState(), Campsite::GettingUp);
    ExpectNear(PlayerAt(), Plus(CampA, SeatOffset), "at the current campsite");
}

TEST_F(CampsiteTest, WithoutItsNodesOrACameraThePlayerRisesAtTheDecoUnderTheOldCamera) {
    // Two things are missing at once: the bare model has no dummy nodes, and the camera id leads
    // to a plain entity. The second is logged and treated as having no camera.
    Campsite* camp = MakeCampsite(CampB, "camp_c", 0, "bare.zor", NotACameraId);
    EXPECT_TRUE(AndroidLogContains("KESTRIN", "IntroCamera"));
    EXPECT_EQ(camp->GetIntroCamera(), nullptr) << "an object that is no camera";
    camp->Update(StepMs);
    EXPECT_NE(camp->GetDayEffect(), nullptr) << "burns at the deco without its fire node";
    SitDown(*camp);
    // It is day already, so this also shows that passing to the same time of day still runs the
    // whole sequence.
    camp->SetRestState(Campsite::PassingToDay);
    FinishFade(*camp);
    EXPECT_TRUE(flare.IsDay());
    // Without a seat node no offset is added, so the player stands exactly at CampB.
    ExpectNear(PlayerAt(), CampB, "at the deco");
    EXPECT_EQ(cameras->GetActiveCamera(), &walking);
    EXPECT_EQ(level.scene.GetCurrentCheckpoint(), camp);

    // With the nodes but a camera that no node mounts: it keeps its own transform.
    Campsite* other = MakeCampsite(CampA, "camp_a");
    introCamera->settings.SetDummyNode(nullptr, nullptr);
    // Needed because the first campsite is still the current one; without it the getting up below
    // would be forwarded there.
    registry.MarkVisited(other);
    other->SetRestState(Campsite::GettingUp);
    EXPECT_EQ(cameras->GetActiveCamera(), &introCamera->settings);
}

TEST_F(CampsiteTest, DisablingPutsTheFireOutEvenTwiceAndEnablingRelightsIt) {
    Campsite* camp = MakeCampsite(CampA, "camp_a");
    camp->Update(StepMs);
    ASSERT_EQ(effects.GetLiveCount(), 1);
    camp->SetEnabled(false);
    // The second call finds the effect already gone and must not release it again. The step that
    // follows shows that a disabled campsite does not relight its fire either.
    camp->SetEnabled(false);
    camp->Update(StepMs);
    EXPECT_EQ(camp->GetDayEffect(), nullptr);
    EXPECT_EQ(effects.GetLiveCount(), 0);
    camp->SetEnabled(true);
    camp->Update(StepMs);
    EXPECT_NE(camp->GetDayEffect(), nullptr);
    EXPECT_EQ(effects.GetLiveCount(), 1);
}

TEST_F(CampsiteTest, TheLastEntryUnlockedReportsTheAchievement) {
    // Asks anew at every call, so the same check can stand before and after each change.
    auto reported = [this] {
        return achievements.IsUnlocked(CampsiteRegistry::AllCampsitesAchievement);
    };
    Campsite* a = MakeCampsite(CampA, "camp_a", 1);
    Campsite* b = MakeCampsite(CampB, "camp_b", 2);
    MakeCampsite(CampB, "camp_c", 2);
    // Unlocks the entries of the loaded level only: camp_a lies in level 1, the other two in level
    // 2.
    registry.Refresh(1);
    EXPECT_TRUE(registry.GetEntries()[0].unlocked);
    EXPECT_FALSE(registry.GetEntries()[1].unlocked);
    registry.MarkVisited(b);
    // A name that no entry has must neither unlock anything nor count towards the total.
    registry.SetLocked(IdOf("camp_unknown"), false);
    EXPECT_FALSE(reported()) << "camp_c is still locked";
    // Locking an entry that is locked already changes nothing and must not set off the report;
    // unlocking it below completes the set and does.
    registry.SetLocked(IdOf("camp_c"), true);
    EXPECT_FALSE(reported());
    registry.SetLocked(IdOf("camp_c"), false);
    EXPECT_TRUE(reported());
    EXPECT_EQ(achievements.GetCurrentPopup(), CampsiteRegistry::AllCampsitesAchievement);
    registry.MarkVisited(a);
    EXPECT_EQ(registry.current, a);
}

TEST_F(CampsiteTest, WhenEveryCampsiteLiesInTheLoadedLevelTheFirstVisitReports) {
    MakeCampsite(CampA, "camp_a", 2);
    Campsite* b = MakeCampsite(CampB, "camp_b", 2);
    // The refresh unlocks both entries but does not report. The visit therefore has to check the
    // total even though it unlocks nothing new, or the achievement could never be reached in this
    // case.
    registry.Refresh(2);
    EXPECT_FALSE(achievements.IsUnlocked(CampsiteRegistry::AllCampsitesAchievement));
    registry.MarkVisited(b);
    EXPECT_TRUE(achievements.IsUnlocked(CampsiteRegistry::AllCampsitesAchievement));
}

TEST_F(CampsiteTest, UsingItWhileRidingDismountsFirst) {
    // Any value other than 0, the on-foot mode, would do: it has to be visible whether dismounting
    // reset it.
    constexpr int32_t RidingHud = 2;
    Campsite* camp = MakeCampsite(CampA, "camp_a");
    Loaded();
    Entity mount;
    // The pass without a mount comes first as the comparison: there the HUD mode has to stay as it
    // was, which shows that only dismounting changes it.
    for (bool riding : {false, true}) {
        // A new controller for each pass starts with its own HUD mode, so the first pass leaves
        // nothing behind for the second.
        auto controller = std::make_unique<PlayerController>(&player);
        controller->cameraManager = cameras;
        controller->hudMode = RidingHud;
        player.ridden = riding ? &mount : nullptr;
        camp->Interact();
        // Getting off the mount brings the controller's HUD back to its on-foot mode.
        EXPECT_EQ(controller->hudMode, riding ? 0 : RidingHud) << riding;
        EXPECT_EQ(registry.current, camp) << riding;
        player.ridden = nullptr;
        // Brings the campsite back to where it can be used again; otherwise the second pass would
        // begin in the middle of the first rest.
        camp->SetRestState(Campsite::Idle);
    }
    // TearDown does not take the minimap down, so it is deleted here. Deleting a null pointer does
    // nothing, so this holds even if none was created.
    delete Minimap::GetInstance();
}
