#include "tests/world/LevelFileFixture.h"

#include "engine/core/System.h"
#include "scene/animation/AnimationCache.h"
#include "tests/support/TestApplication.h"
#include "world/LevelTypeDesc.h"
#include "world/ObjectPath.h"

#include <gtest/gtest.h>

namespace {

// Counts the property changes that clip keys report.
class CountingEntity : public Entity {
public:
    using Entity::Entity;
    void OnClipPropertyChanged(EntityProperty& property, uint32_t keyTimeMs) override {
        ++changes;
        if (property.GetName() && *property.GetName() == PooledString("tint")) ++tintChanges;
        lastProperty = &property;
        lastKeyTime = keyTimeMs;
    }
    int changes = 0;
    int tintChanges = 0;
    EntityProperty* lastProperty = nullptr;
    uint32_t lastKeyTime = 0;
};

class CountingScene : public OwningScene {
public:
    Entity* CreateObject(const LevelTypeDesc* type) override { return new CountingEntity(type); }
};

// Entities A (id 1) and B (id 2); clips "Long" (id 10, 1200 ms, x from 0 to 12), "Short"
// (id 11, 800 ms, y from 5 to 13), "Glow" (id 12, 1000 ms, property tracks only); the movie
// "Both" (id 20) pairs A with Long and B with Short. A carries "Tint" (a vector), "Speed" (a
// float) and "Parts" (an embedded object without label that has a "Tint" of its own).
// A clip of 10 frames a second.
ClipRecordDesc Clip(int32_t id, int32_t name, uint32_t frames,
                    std::vector<ClipVectorKeyDesc> positions) {
    ClipRecordDesc clip;
    clip.id = id;
    clip.name = name;
    clip.frameRate = 10;
    clip.frameCount = frames;
    clip.positionKeys = std::move(positions);
    return clip;
}

struct ClipLevel : LevelFile {
    ClipLevel() {
        level.types = {{1, S("deco"), 0}};
        FolderRecordDesc folder;
        FolderChildDesc movie = TagChild('m');
        movie.movie = {20, S("Both"), {{1, 10}, {2, 11}}};
        folder.children.push_back(movie);

        FolderChildDesc a = EntityChild(1, 1, S("A"));
        auto inner = std::make_shared<EntityRecordDesc>();
        inner->name = S("Inner");
        inner->properties = {Property(S("Tint"), 6, {VectorValue({0, 0, 0, 0})}, true)};
        PropertyValueDesc object;
        object.typeId = 1;
        object.object = inner;
        a.entity.properties = {Property(S("tint"), 6, {VectorValue({0, 0, 0, 1})}, true),
                               Property(S("Speed"), 0, {FloatValue(0)}, true),
                               Property(S("Parts"), 4, {object}, true)};
        folder.children.push_back(a);
        folder.children.push_back(EntityChild(1, 2, S("B")));

        FolderChildDesc longClip = TagChild('i');
        longClip.clip = Clip(10, S("Long"), 12, {{0, {0, 0, 0}, 4}, {12, {12, 0, 0}, 4}});
        FolderChildDesc shortClip = TagChild('i');
        shortClip.clip = Clip(11, S("Short"), 8, {{0, {0, 5, 0}, 4}, {8, {0, 13, 0}, 4}});
        FolderChildDesc glow = TagChild('i');
        glow.clip = Clip(12, S("Glow"), 10, {});
        ClipPropertyKeyDesc dark{0, 4, PropertyTypeMask(6), {VectorValue({0, 0, 0, 1})}};
        ClipPropertyKeyDesc bright{10, 4, PropertyTypeMask(6), {VectorValue({1, 1, 1, 1})}};
        ClipPropertyKeyDesc slow{0, 2, PropertyTypeMask(0), {FloatValue(1)}};
        ClipPropertyKeyDesc fast{5, 4, PropertyTypeMask(0), {FloatValue(3)}};
        glow.clip.propertyTracks = {{S("TINT"), {dark, bright}},
                                    {S("Speed"), {slow, fast}},
                                    {S("Parts/[0]/Tint"), {bright}}};
        folder.children.insert(folder.children.end(), {longClip, shortClip, glow});
        level.roots = {FolderRoot(0, folder)};
    }
};

// A loaded clip level with an application whose logic step drives the entities' updates.
struct Loaded {
    TestApplication app;
    CountingScene scene;
    CountingEntity* a = nullptr;
    CountingEntity* b = nullptr;
    explicit Loaded(const LevelFile& file) {
        System::SetApplication(&app, "ClipPlaybackTest");
        EXPECT_TRUE(file.LoadInto(scene));
        scene.InitAllObjects();
        scene.FinishAllObjects();
        a = static_cast<CountingEntity*>(scene.entities.FindById(1));
        b = static_cast<CountingEntity*>(scene.entities.FindById(2));
    }
    ~Loaded() { System::SetApplication(nullptr, ""); }
    LevelClip* Clip(uint32_t id) { return scene.clips.FindById(id); }
    // One logic step of ms for the entity.
    void Tick(Entity* e, uint32_t ms) {
        app.SetStepTime(ms);
        e->Update(ms);
    }
};

const float* Tint(const Entity* e) {
    return e->FindProperty("Tint")->GetVector(0)->v;
}

} // namespace

TEST(ClipPlayback, LoopingWrapsToTheStartAndHoldingKeepsTheEnd) {
    ClipLevel file;
    Loaded l(file);
    l.a->BindClip(l.Clip(10));
    l.a->SetClipRangeMs(0, 1000);
    l.a->SetClipPlaying(true);
    l.a->SetClipLooping(true);
    l.a->SetClipTime(990);
    l.Tick(l.a, 40);
    EXPECT_EQ(l.a->GetClipBinding()->timeMs, 0u);
    EXPECT_EQ(l.a->GetPosition()->x, 0.0f);

    l.a->SetClipLooping(false);
    l.a->SetClipTime(990);
    l.Tick(l.a, 40);
    EXPECT_EQ(l.a->GetClipBinding()->timeMs, 1000u);
    EXPECT_NEAR(l.a->GetPosition()->x, 10.0f, 1e-5f);
    l.a->SetTransform(Vec3{}, Quat{}, Vec3{1, 1, 1});
    l.Tick(l.a, 40); // still at the end, the last keys applied again
    EXPECT_NEAR(l.a->GetPosition()->x, 10.0f, 1e-5f);

    // Reaching the end exactly neither wraps nor stops.
    l.a->SetClipLooping(true);
    l.a->SetClipTime(960);
    l.Tick(l.a, 40);
    EXPECT_EQ(l.a->GetClipBinding()->timeMs, 1000u);
}

TEST(ClipPlayback, SeekingClampsAndAppliesOnlyChanges) {
    ClipLevel file;
    Loaded l(file);
    l.a->BindClip(l.Clip(10));
    l.a->SetClipTime(5000);
    EXPECT_EQ(l.a->GetClipBinding()->timeMs, 1200u);
    EXPECT_EQ(l.a->GetPosition()->x, 12.0f);
    l.a->SetTransform(Vec3{1, 1, 1}, Quat{}, Vec3{1, 1, 1});
    l.a->SetClipTime(5000); // unchanged time: nothing applied
    EXPECT_EQ(l.a->GetPosition()->x, 1.0f);
    l.a->SetClipFrame(6);
    EXPECT_EQ(l.a->GetClipBinding()->timeMs, 600u);
    EXPECT_NEAR(l.a->GetPosition()->x, 6.0f, 1e-5f);

    l.a->SetClipRangeFrames(10, 5);
    const EntityClipBinding& binding = *l.a->GetClipBinding();
    EXPECT_EQ(binding.startFrame, 10u);
    EXPECT_EQ(binding.endFrame, 11u);
    EXPECT_EQ(binding.startMs, 1000u);
    EXPECT_EQ(binding.endMs, 1100u);
    EXPECT_EQ(binding.timeMs, 1000u); // clamped into the range, nothing applied
    EXPECT_NEAR(l.a->GetPosition()->x, 6.0f, 1e-5f);
    l.a->SetClipRangeMs(500, 100);
    EXPECT_EQ(binding.startMs, 500u);
    EXPECT_EQ(binding.endMs, 501u);
    EXPECT_EQ(binding.startFrame, 5u);

    l.a->BindClipById(0);
    EXPECT_EQ(l.a->GetClipBinding(), nullptr);
    l.a->SetClipPlaying(true);
    EXPECT_FALSE(l.a->GetFlags() & Entity::FlagClipPlaying);
    l.a->BindClipById(11);
    EXPECT_EQ(l.a->GetClipBinding()->clip, l.Clip(11));
    EXPECT_EQ(l.a->GetClipBinding()->endFrame, 8u);
    l.a->BindClipById(404); // no such clip: unbound
    EXPECT_EQ(l.a->GetClipBinding(), nullptr);
}

TEST(ClipPlayback, PropertyTracksDriveTheBoundProperties) {
    ClipLevel file;
    Loaded l(file);
    l.a->BindClip(l.Clip(12));
    // "TINT" and "Speed" bind A's own properties whatever the case; the embedded object's
    // "Parts/[0]/Tint" is recorded in the embedded object's binding.
    ASSERT_EQ(l.a->GetClipBinding()->propertyBindings.size(), 2u);
    Entity* inner = l.a->FindProperty("Parts")->GetObject(0);
    ASSERT_NE(inner->GetClipBinding(), nullptr);
    EXPECT_EQ(inner->GetClipBinding()->clip, nullptr);
    ASSERT_EQ(inner->GetClipBinding()->propertyBindings.size(), 1u);

    l.a->SetClipPlaying(true);
    l.a->ApplyClip(0);
    l.a->changes = 0;
    for (int frame = 1; frame <= 5; ++frame) {
        l.Tick(l.a, 100);
        EXPECT_EQ(l.a->tintChanges, frame) << "one change a frame while the tint moves";
    }
    EXPECT_EQ(l.a->changes, 6); // and the speed once, at its second key
    const float* tint = Tint(l.a);
    EXPECT_NEAR(tint[0], 0.5f, 1e-6f);
    EXPECT_NEAR(tint[2], 0.5f, 1e-6f);
    EXPECT_EQ(tint[3], 1.0f);
    float speed = 0;
    l.a->GetFloatProperty("Speed", speed);
    EXPECT_EQ(speed, 3.0f); // at the second key's time: its value
    l.a->SetClipTime(300);
    l.a->GetFloatProperty("Speed", speed);
    EXPECT_EQ(speed, 1.0f); // the step key holds its value
    EXPECT_EQ(l.a->lastKeyTime, 0u);

    // Playing the owner's clip leaves the embedded object's property alone.
    EXPECT_EQ(Tint(inner)[0], 0.0f);
    // At the end the last key holds and changes nothing more.
    l.a->SetClipTime(1000);
    l.a->changes = 0;
    l.Tick(l.a, 100);
    EXPECT_EQ(l.a->changes, 0);
    EXPECT_EQ(Tint(l.a)[1], 1.0f);
}

TEST(ClipPlayback, SteppingUsesKeysWithoutInterpolation) {
    ClipLevel file;
    Loaded l(file);
    l.b->BindClip(l.Clip(11));
    l.b->SetClipPlaying(true);
    l.b->StepClip(400);
    EXPECT_EQ(l.b->GetPosition()->y, 5.0f);
    l.b->StepClip(5000);
    EXPECT_EQ(l.b->GetClipBinding()->timeMs, 800u);
    EXPECT_EQ(l.b->GetPosition()->y, 13.0f);
}

TEST(LevelMovie, PlaysPausesResumesAndStopsItsPairsTogether) {
    ClipLevel file;
    Loaded l(file);
    LevelMovie* movie = l.scene.movies.FindByName(PooledString("both"));
    ASSERT_NE(movie, nullptr);
    l.a->SetTransform(Vec3{7, 7, 7}, Quat{}, Vec3{1, 1, 1});
    EXPECT_EQ(movie->Play(false), 1200);
    EXPECT_TRUE(movie->IsPlaying());
    EXPECT_EQ(l.a->GetPosition()->x, 0.0f); // first keys at once
    EXPECT_EQ(l.b->GetPosition()->y, 5.0f);

    for (int i = 0; i < 5; ++i) {
        l.Tick(l.a, 40);
        l.Tick(l.b, 40);
        movie->Update();
    }
    EXPECT_EQ(l.a->GetClipBinding()->timeMs, 200u);
    movie->Pause();
    EXPECT_FALSE(movie->IsPlaying());
    l.Tick(l.a, 40);
    EXPECT_EQ(l.a->GetClipBinding()->timeMs, 200u);
    movie->Resume();
    EXPECT_TRUE(movie->IsPlaying());
    l.Tick(l.a, 40);
    EXPECT_EQ(l.a->GetClipBinding()->timeMs, 240u);

    // B reaches its end first and is unbound; the movie plays on until A ends too.
    for (int step = 0; step < 40 && movie->IsPlaying(); ++step) {
        l.Tick(l.a, 40);
        l.Tick(l.b, 40);
        movie->Update();
        if (l.a->GetClipBinding() && l.b->GetClipBinding() == nullptr) {
            EXPECT_TRUE(movie->IsPlaying());
        }
    }
    EXPECT_FALSE(movie->IsPlaying());
    EXPECT_EQ(l.a->GetClipBinding(), nullptr);
    EXPECT_EQ(l.b->GetClipBinding(), nullptr);
    EXPECT_EQ(l.a->GetPosition()->x, 12.0f); // the last transforms stay
    EXPECT_EQ(l.b->GetPosition()->y, 13.0f);
}

TEST(LevelMovie, LoopingPairsKeepPlayingUntilStopped) {
    ClipLevel file;
    Loaded l(file);
    LevelMovie* movie = l.scene.movies.FindById(20);
    movie->Play(true);
    for (int step = 0; step < 100; ++step) {
        l.Tick(l.a, 40);
        l.Tick(l.b, 40);
        movie->Update();
    }
    EXPECT_TRUE(movie->IsPlaying());
    const float x = l.a->GetPosition()->x;
    movie->Stop();
    EXPECT_FALSE(movie->IsPlaying());
    EXPECT_EQ(l.a->GetClipBinding(), nullptr);
    EXPECT_FALSE(l.a->GetFlags() & Entity::FlagClipPlaying);
    EXPECT_EQ(l.a->GetPosition()->x, x);
}

TEST(LevelMovie, SkippingStepsEveryPairToItsEnd) {
    ClipLevel file;
    Loaded l(file);
    LevelMovie* movie = l.scene.movies.FindById(20);
    movie->Play(false);
    int steps = 0;
    while (movie->IsPlaying() && steps < 100) {
        movie->Step(100);
        ++steps;
    }
    EXPECT_FALSE(movie->IsPlaying());
    EXPECT_EQ(steps, 13); // 12 steps to the end of the longer clip, one more to stop it
    EXPECT_EQ(l.a->GetPosition()->x, 12.0f);
    EXPECT_EQ(l.b->GetPosition()->y, 13.0f);
}

TEST(LevelMovie, MoviesWithoutPairsOrWithUnresolvedPairs) {
    LevelFile file;
    FolderRecordDesc folder;
    FolderChildDesc empty = TagChild('m');
    empty.movie = {1, file.S("Empty"), {}};
    FolderChildDesc lost = TagChild('m');
    lost.movie = {2, file.S("Lost"), {{77, 88}}};
    folder.children = {empty, lost, TagChild('x')};
    file.level.roots = {FolderRoot(0, folder)};
    OwningScene scene;
    ASSERT_TRUE(file.LoadInto(scene));
    scene.InitAllObjects();
    LevelMovie* none = scene.movies.FindById(1);
    EXPECT_EQ(none->GetCount(), 0u);
    EXPECT_EQ(none->Play(false), 0);
    none->Update();
    EXPECT_FALSE(none->IsPlaying());
    LevelMovie* unresolved = scene.movies.FindById(2);
    EXPECT_EQ(unresolved->GetObject(0), nullptr);
    EXPECT_EQ(unresolved->Play(true), 0);
    unresolved->Update();
    EXPECT_FALSE(unresolved->IsPlaying());
}

TEST(LevelClip, KeyTimesComeFromFramesAndRepeatedPathsShareATrack) {
    LevelFile file;
    FolderRecordDesc folder;
    FolderChildDesc clip = TagChild('i');
    clip.clip.id = 5;
    clip.clip.frameRate = 24;
    clip.clip.frameCount = 49;
    clip.clip.positionKeys = {{1, {0, 0, 0}, 4}, {24, {1, 0, 0}, 8}};
    clip.clip.scaleKeys = {{12, {3, 3, 3}}};
    const int32_t path = file.S("Light/Color");
    ClipPropertyKeyDesc early{0, 2, PropertyTypeMask(0), {FloatValue(1)}};
    ClipPropertyKeyDesc late{48, 4, PropertyTypeMask(0), {FloatValue(2)}};
    clip.clip.propertyTracks = {{path, {early, early, early}}, {file.S("light/color"), {late}}};
    folder.children = {clip};
    file.level.roots = {FolderRoot(0, folder)};
    OwningScene scene;
    ASSERT_TRUE(file.LoadInto(scene));
    const LevelClip* read = scene.clips.FindById(5);
    EXPECT_EQ(read->durationMs, 2041u); // 49 * 1000 / 24, truncated
    EXPECT_EQ(read->positionTrack.keys[0].timeMs, 41u);
    EXPECT_EQ(read->positionTrack.keys[1].timeMs, 1000u);
    EXPECT_EQ(read->positionTrack.durationMs, 2041u);
    EXPECT_EQ(read->scaleTrack.keys[0].timeMs, 500u);
    ASSERT_EQ(read->propertyTracks.size(), 1u);
    const PropertyTrack* track = read->FindPropertyTrack(ObjectPath("LIGHT/COLOR"));
    ASSERT_NE(track, nullptr);
    ASSERT_EQ(track->keys.size(), 1u); // the later occurrence's keys
    EXPECT_EQ(track->keys[0].timeMs, 2000u);
    EXPECT_EQ(track->keys[0].value->GetScalar(0)->f, 2.0f);
}

TEST(ClipPlayback, ScaleKeysNeverChangeTheScale) {
    LevelFile file;
    file.level.types = {{1, file.S("deco"), 0}};
    FolderRecordDesc folder;
    FolderChildDesc entity = EntityChild(1, 1, file.S("Box"));
    entity.entity.scale[0] = 2.0f;
    FolderChildDesc clip = TagChild('i');
    clip.clip = Clip(9, 0, 10, {{0, {1, 1, 1}, 4}});
    clip.clip.scaleKeys = {{0, {5, 5, 5}}, {10, {6, 6, 6}}};
    folder.children = {entity, clip};
    file.level.roots = {FolderRoot(0, folder)};
    Loaded l(file);
    Entity* box = l.scene.entities.FindById(1);
    box->BindClip(l.Clip(9));
    box->SetClipTime(500);
    EXPECT_EQ(box->GetPosition()->x, 1.0f);
    EXPECT_EQ(box->GetScale().x, 2.0f);
    EXPECT_EQ(box->GetScale().y, 1.0f);
}

TEST(ClipPlayback, LongClipsAndHighRatesDoNotWrapTheirFramesOrTimes) {
    LevelClip clip;
    clip.frameRate = 100000;
    clip.durationMs = 100000; // 100 s of 100,000 frames a second: 10 million frames
    Entity e;
    e.BindClip(&clip);
    ASSERT_NE(e.GetClipBinding(), nullptr);
    const EntityClipBinding& binding = *e.GetClipBinding();
    EXPECT_EQ(binding.endFrame, 10000000u);
    e.SetClipRangeMs(50000, 100000);
    EXPECT_EQ(binding.startFrame, 5000000u);
    EXPECT_EQ(binding.endFrame, 10000000u);
    e.SetClipRangeFrames(6000000, 9000000);
    EXPECT_EQ(binding.startMs, 60000u);
    EXPECT_EQ(binding.endMs, 90000u);

    // Frames and times beyond 32 bits are held at the largest value, keeping their order.
    clip.frameRate = 1;
    EXPECT_EQ(clip.FrameToMs(5000000), UINT32_MAX);
    EXPECT_EQ(clip.FrameToMs(4000000), 4000000000u);
    clip.durationMs = UINT32_MAX;
    e.BindClip(&clip);
    e.SetClipTime(UINT32_MAX - 10);
    e.ApplyClip(40); // past the end: held there instead of wrapping round to 29
    EXPECT_EQ(binding.timeMs, UINT32_MAX);
    e.SetClipRangeMs(UINT32_MAX, 0); // a turned range at the very end stays at the end
    EXPECT_EQ(binding.startMs, UINT32_MAX);
    EXPECT_EQ(binding.endMs, UINT32_MAX);
}

TEST(ClipPlayback, PruningAtTheEndOfLoadingKeepsTheBindingsOnTheirProperties) {
    // C binds "Glow" from its record; its first property is not kept, so pruning moves the
    // bound ones down the list.
    ClipLevel file;
    FolderChildDesc c = EntityChild(1, 3, file.S("C"));
    c.entity.clipId = 12;
    c.entity.properties = {Property(file.S("Junk"), 0, {FloatValue(7)}, false),
                           Property(file.S("tint"), 6, {VectorValue({0, 0, 0, 1})}, true),
                           Property(file.S("Speed"), 0, {FloatValue(0)}, true)};
    file.level.roots[0].folder.children.push_back(c);
    Loaded l(file);
    auto* e = static_cast<CountingEntity*>(l.scene.entities.FindById(3));
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->GetPropertyCount(), 2u);
    ASSERT_EQ(e->GetClipBinding()->propertyBindings.size(), 2u);
    for (const EntityClipBinding::PropertyBinding& binding : e->GetClipBinding()->propertyBindings)
        EXPECT_TRUE(binding.property == e->FindProperty("tint") ||
                    binding.property == e->FindProperty("Speed"));
    e->SetClipPlaying(true);
    l.Tick(e, 500);
    EXPECT_NEAR(Tint(e)[0], 0.5f, 1e-6f);
    float speed = 0;
    e->GetFloatProperty("Speed", speed);
    EXPECT_EQ(speed, 3.0f);
}

TEST(ClipPlayback, PreloadingLoadsTheAnimationsThatAnimationKeysName) {
    struct AnimationClipLevel : LevelFile {
        AnimationClipLevel() {
            level.types = {{1, S("deco"), 0}};
            FolderRecordDesc folder;
            FolderChildDesc a = EntityChild(1, 1, S("A"));
            a.entity.properties = {Property(S("Animation"), 1, {IntValue(0, S("idle"))}, true),
                                   Property(S("Pose"), 1, {IntValue(0, S("stand"))}, true)};
            folder.children.push_back(a);
            FolderChildDesc clip = TagChild('i');
            clip.clip = Clip(13, S("Walk"), 10, {});
            const uint32_t label = PropertyTypeMask(1);
            clip.clip.propertyTracks = {{S("ANIMATION"),
                                         {{0, 2, label, {IntValue(0, S("walk_cycle"))}},
                                          {5, 2, label, {IntValue(0, S("run_cycle"))}}}},
                                        {S("Pose"), {{0, 2, label, {IntValue(0, S("crouch"))}}}}};
            folder.children.push_back(clip);
            level.roots = {FolderRoot(0, folder)};
        }
    } file;
    Loaded l(file);
    AnimationCache::Destroy();
    l.a->BindClip(l.Clip(13));
    l.a->PreloadClipAnimations();

    AnimationCache* cache = AnimationCache::GetInstance();
    EXPECT_TRUE(cache->IsCached(PooledString("walk_cycle")));
    EXPECT_TRUE(cache->IsCached(PooledString("run_cycle")));
    EXPECT_FALSE(cache->IsCached(PooledString("crouch"))) << "only the Animation track loads";
    EXPECT_FALSE(cache->IsCached(PooledString("idle"))) << "the current value is not a key";
    // Every bound property's labels are cleared.
    EXPECT_EQ(l.a->FindProperty("Animation")->GetPair(0)->label[1]->Length(), 0u);
    EXPECT_EQ(l.a->FindProperty("Pose")->GetPair(0)->label[1]->Length(), 0u);
    AnimationCache::Destroy();
}
