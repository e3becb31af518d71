/*
 * Follows sound emitters from a level record to the sound engine. Load writes a record, has the
 * level fixture read it into the emitter and calls LoadProperties, which settles whether the
 * emitter is enabled and replays. After that, Update starts the sound by its distance to the
 * camera and keeps it at the emitter's place, while SetActive, SetEnabled and an attached node
 * change it from outside. The last test reads a SoundEmitterComp template in the same way.
 */
#include "sound/SoundEmitter.h"
#include "sound/SoundEmitterComp.h"

#include "scene/graph/CameraNode.h"
#include "scene/graph/RenderScene.h"
#include "scene/graph/SceneNode.h"
#include "tests/sound/SoundPackFixture.h"
#include "tests/world/LevelFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Flags such as autoPlay go into the records as IntType with the value 1 or 0.
constexpr int FloatType = 0, LabelType = 1, IntType = 2;

// Emitters read from level records over the fixture's pack ("loop" loops with an earshot of
// 50, "click" is a one-shot), under a camera at the origin.
class SoundEmitterTest : public SoundPackFixture {
protected:
    void SetUp() override {
        SoundPackFixture::SetUp();
        scene.SetCamera(&camera);
        level.Install();
    }
    // An emitter at x with the label (as a sound label, or as an event) and autoPlay.
    void Load(SoundEmitter& emitter, const std::string& label, bool autoPlay, float x = 0,
              bool asEvent = false) {
        // Only one of the two label properties is written, the one that useSoundEvent selects, so
        // a test fails if the emitter reads the wrong one.
        EntityRecordDesc record;
        record.id = 7;
        record.position[0] = x;
        record.properties = {
            Property(useEvent, IntType, {IntValue(asEvent ? 1 : 0)}),
            Property(asEvent ? eventName : labelName, LabelType, {IntValue(0, level.S(label))}),
            Property(autoPlayName, IntType, {IntValue(autoPlay ? 1 : 0)})};
        // Comes after the last level.S call, so that the table holds the label as well as the
        // property names, and before the record is read.
        level.strings.FillScene(level.scene);
        ASSERT_TRUE(level.ReadInto(emitter, record));
        emitter.LoadProperties();
    }

    RenderScene scene;
    CameraNode camera;
    LevelFixture level;
    // These initialisers call level.S, so level has to stay declared above them: members are
    // initialised in order of declaration.
    int32_t useEvent = level.S("useSoundEvent"), labelName = level.S("soundLabel"),
            eventName = level.S("soundEvent"), autoPlayName = level.S("autoPlay");
};

TEST_F(SoundEmitterTest, LoadingEnablesOnlyAutoPlayingLoopsAndNullLabels) {
    // Replay depends on the label alone: loops and "null" in any case replay, one-shots do not.
    // Being enabled also takes autoPlay, so "click" with autoPlay still starts disabled.
    const struct {
        const char* label;
        bool autoPlay, asEvent;
        bool enabled, autoReplay;
    } cases[] = {
        {"loop", true, false, true, true},    {"loop", false, false, false, true},
        {"click", true, false, false, false}, {"NuLL", true, false, true, true},
        {"null", false, false, false, true},  {"loop", true, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.label) + (c.autoPlay ? " auto" : "") +
                     (c.asEvent ? " event" : ""));
        SoundEmitter emitter;
        Load(emitter, c.label, c.autoPlay, 0, c.asEvent);
        EXPECT_EQ(emitter.IsEnabled(), c.enabled);
        EXPECT_EQ(emitter.GetPlayer().GetAutoReplay(), c.autoReplay);
        // This holds for the disabled emitters too.
        EXPECT_TRUE(emitter.WantsUpdateList());
        EXPECT_EQ(emitter.GetPlayer().GetLabel(), PooledString(c.label));
    }
    SoundEmitter emitter;
    EXPECT_STREQ(emitter.GetTypeName()->c_str(), "soundEmitter");
}

TEST_F(SoundEmitterTest, AnAutoPlayingLoopStartsOnceTheCameraIsWithinEarshot) {
    SoundEmitter emitter;
    // The emitter is 80 from the camera with an earshot of 50, so the first update must start
    // nothing; at 45 it is within range.
    Load(emitter, "loop", true, 80);
    emitter.Update(40);
    EXPECT_TRUE(played->Labels().empty());
    emitter.SetTransform(Vec3{45, 0, 0}, Quat{}, Vec3{1, 1, 1});
    emitter.Update(40);
    Step();
    ASSERT_EQ(played->Labels().size(), 1u);
    EXPECT_TRUE(sounds->IsPlaying(emitter.GetPlayer().GetPlayId(0)));
    float x = 0, y = 0, z = 0;
    // The first sound played has id 0, so emitter 0 is the one this test started.
    sounds->GetEngine().Get3DEmitterPosition(sounds->GetEmitter(0), &x, &y, &z);
    EXPECT_EQ(x, 45.0f);
    emitter.SetEnabled(false); // stops at once
    Step();
    EXPECT_FALSE(sounds->IsPlaying(0));
    EXPECT_EQ(emitter.GetPlayer().GetPlayId(0), -1);
}

TEST_F(SoundEmitterTest, TheScriptSwitchFadesAOneShotInAndOut) {
    SoundEmitter emitter;
    Load(emitter, "click", false, 3);
    ASSERT_FALSE(emitter.IsEnabled());
    emitter.SetActive(true, 2000);
    EXPECT_TRUE(emitter.IsEnabled());
    EXPECT_EQ(emitter.GetPlayer().GetDefaultFade(), 2000);
    // SetActive plays the sound itself: the id is there before any Update or Step.
    const int32_t id = emitter.GetPlayer().GetPlayId(0);
    ASSERT_EQ(id, 0);
    // The manager reports the sound as playing only once it has been stepped.
    Step();
    ASSERT_TRUE(sounds->IsPlaying(id));
    emitter.SetActive(false, 2000);
    EXPECT_FALSE(emitter.IsEnabled());
    Step();
    // Fading out over two seconds: still playing in the engine, no longer for the manager.
    const EmitterHandle& handle = sounds->GetEmitter(id);
    EXPECT_TRUE(sounds->GetEngine().IsPlaying(handle));
    EXPECT_NE(sounds->GetEngine().GetStatus(handle) & SoundManager::FadingStatusBit, 0);
    EXPECT_FALSE(sounds->IsPlaying(id));
}

TEST_F(SoundEmitterTest, AnAttachedEmitterFollowsItsNodeBeyondATinyMove) {
    SoundEmitter emitter;
    // Loaded at x = 1 while the node stands at 5, so a position of 5 can only have come from the
    // node.
    Load(emitter, "loop", true, 1);
    SceneNode node;
    // A quarter turn about z: z and w are both the sine and cosine of 45 degrees.
    node.SetPositionRotation(Vec3{5, 0, 0}, Quat{0, 0, 0.7071068f, 0.7071068f});
    emitter.AttachToNode(&node);
    emitter.Update(40);
    ASSERT_NE(emitter.GetPosition(), nullptr);
    EXPECT_EQ(emitter.GetPosition()->x, 5.0f);
    EXPECT_EQ(emitter.GetRotation()->z, 0.7071068f);
    float x = 0, y = 0, z = 0;
    sounds->GetEngine().Get3DEmitterPosition(sounds->GetEmitter(0), &x, &y, &z);
    EXPECT_EQ(x, 5.0f) << "the sound plays at the node";
    // Floats near 5 are about 0.0000005 apart, so this is a real move of 0.00004 that the emitter
    // ignores, not a rounding loss.
    node.SetPosition(Vec3{5.00004f, 0, 0});
    emitter.Update(40);
    EXPECT_EQ(emitter.GetPosition()->x, 5.0f);
    // The emitter stayed at 5, so the node is now 0.0001 away from it, which is enough to be
    // followed.
    node.SetPosition(Vec3{5.0001f, 0, 0});
    emitter.Update(40);
    EXPECT_EQ(emitter.GetPosition()->x, 5.0001f);
}

TEST_F(SoundEmitterTest, TheComponentTemplateReadsItsFiveProperties) {
    SoundEmitterComp comp;
    EXPECT_TRUE(comp.sound.IsEmpty());
    EntityRecordDesc record;
    // One property of each kind the template takes: a label, a flag and floats. The volume and
    // distances are exact in binary, so they can be compared with plain equality.
    record.properties = {Property(level.S("sound"), LabelType, {IntValue(0, level.S("engine"))}),
                         Property(level.S("loop"), IntType, {IntValue(1)}),
                         Property(level.S("NearVolume"), FloatType, {FloatValue(0.5f)}),
                         Property(level.S("NearDistance"), FloatType, {FloatValue(4.0f)}),
                         Property(level.S("FarDistance"), FloatType, {FloatValue(30.0f)})};
    level.strings.FillScene(level.scene);
    ASSERT_TRUE(level.ReadInto(comp, record));
    comp.LoadProperties();
    EXPECT_STREQ(comp.sound.c_str(), "engine");
    EXPECT_TRUE(comp.loop);
    EXPECT_EQ(comp.nearVolume, 0.5f);
    EXPECT_EQ(comp.nearDistance, 4.0f);
    EXPECT_EQ(comp.farDistance, 30.0f);
    EXPECT_STREQ(comp.GetTypeName()->c_str(), "soundEmitterComp");
}

} // namespace
