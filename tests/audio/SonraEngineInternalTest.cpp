/*
 * Checks the engine's inner rules with steps run by hand: how long objects live, how handles find
 * them, and what a step changes. New emitters wait in a separate registry until a step moves them
 * into the main one, and dropped ones leave at a step too, so many tests compare the state before
 * and after a step. Handles keep a cached pointer guarded by a stamp, and must cope with an
 * emitter or a whole engine that is gone.
 */
#include "audio/SonraEngineInternal.h"
#include "audio/DecoderInterface.h"
#include "audio/StreamMemoryBuffer.h"
#include "platform/AndroidLog.h"
#include "tests/support/EngineTestBed.h"
#include "tests/support/SineGenerator.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {
// Counts the emitters in the main registry. One created since the last step is not included yet,
// although its handle already works.
int32_t MainEmitters(SonraEngineInternal& engine) {
    SonraDebugInfo info;
    engine.GetDebugInfo(&info);
    return info.emitters;
}

// Holds one loaded sound, a second of constant stereo samples, from which the tests make their
// emitters.
class SonraEngineInternalTest : public ::testing::Test {
protected:
    void SetUp() override {
        AndroidLogClearCapture();
        bed = std::make_unique<EngineTestBed>();
        sound = ConstantWave(1000, EngineTestBed::Rate, 2);
        source = bed->LoadPcm(sound, 2);
    }

    SonraEngineInternal& Engine() { return bed->Engine(); }

    // Declared before source, so at the end of a test the handle is destroyed while the engine
    // still exists. The test that resets the bed early covers the opposite order.
    std::unique_ptr<EngineTestBed> bed;
    std::vector<int16_t> sound;
    DataSourceHandle source;
};

// Copying and assigning share one emitter. The first handle sits in a unique_ptr so that it can be
// destroyed while its copies go on.
TEST_F(SonraEngineInternalTest, CopiesNameOneObjectThatLivesWhileAnyCopyDoes) {
    auto first = std::make_unique<EmitterHandle>(Engine().CreateEmitter(source, 0));
    EmitterHandle copy(*first);
    EmitterHandle assigned;
    assigned = copy;
    EXPECT_TRUE(copy == *first);
    EXPECT_EQ(assigned.GetId(), first->GetId());
    EXPECT_EQ(copy.GetCachedObject(), first->GetCachedObject());

    first.reset();
    assigned = EmitterHandle();
    bed->Step();
    EXPECT_TRUE(Engine().IsValid(copy)) << "one copy keeps the idle emitter";
    EXPECT_EQ(MainEmitters(Engine()), 1);

    // Drops the last handle. The emitter is idle, so the next step removes it.
    copy = EmitterHandle();
    bed->Step();
    EXPECT_EQ(MainEmitters(Engine()), 0);
}

// Killing the emitter does not wait for its handles. Queries through the one that is left give
// neutral answers, and calls have no effect.
TEST_F(SonraEngineInternalTest, AHandleKeptAfterItsEmitterWentFindsNothing) {
    EmitterHandle kept = Engine().CreateEmitter(source, 0);
    bed->Step();
    Engine().KillEmitter(kept);
    // The cached pointer is still set, so a non-null pointer says nothing about whether the object
    // lives; that has to be asked through IsValid.
    EXPECT_NE(kept.GetCachedObject(), nullptr);
    EXPECT_FALSE(Engine().IsValid(kept));
    EXPECT_EQ(Engine().GetStatus(kept), 0);
    EXPECT_TRUE(Engine().IsDone(kept));
    EXPECT_EQ(Engine().GetPriority(kept), DanglingPriority);
    // Playing through the dead handle must not bring an emitter back, and the count stays at 0.
    Engine().Play(kept, false, 0.0f);
    EXPECT_EQ(MainEmitters(Engine()), 0);
}

TEST_F(SonraEngineInternalTest, AnUnrelatedDestructionInTheSlotSendsAHandleThroughTheRegistryOnce) {
    // Slots are handed out in turn: the 17th emitter shares the first one's slot.
    std::vector<EmitterHandle> handles;
    // The <= makes one more emitter than there are slots, which is what brings the first and the
    // last together.
    for (int i = 0; i <= HandleCacheSlots; ++i)
        handles.push_back(Engine().CreateEmitter(source, 0));
    uint32_t stamp = 0, slot = 0, otherSlot = 0, unused = 0;
    handles[0].GetCacheKey(&stamp, &slot);
    handles[HandleCacheSlots].GetCacheKey(&unused, &otherSlot);
    ASSERT_EQ(slot, otherSlot);

    // Destroying the last emitter raises the stamp of the shared slot. The first emitter is
    // untouched, but its handle now holds an outdated stamp and can no longer rely on its cached
    // pointer.
    Engine().KillEmitter(handles[HandleCacheSlots]);
    EXPECT_TRUE(Engine().IsValid(handles[0]));
    uint32_t after = 0;
    handles[0].GetCacheKey(&after, &slot);
    EXPECT_EQ(after, stamp + 1) << "the registry path stored the slot's new stamp";
    // The stamp matches again, so this lookup leaves it unchanged. One foreign destruction costs a
    // handle one registry search, not one per call.
    EXPECT_TRUE(Engine().IsValid(handles[0]));
    handles[0].GetCacheKey(&stamp, &slot);
    EXPECT_EQ(stamp, after);
}

// A handle works as soon as it is returned. The emitter has its priority and the stopped status,
// 4, before any step has seen it.
TEST_F(SonraEngineInternalTest, NewObjectsAreFoundBeforeTheNextStep) {
    EmitterHandle emitter = Engine().CreateEmitter(source, 7);
    EXPECT_TRUE(Engine().IsValid(emitter));
    EXPECT_EQ(Engine().GetPriority(emitter), 7);
    EXPECT_EQ(Engine().GetStatus(emitter), 4);
    EXPECT_EQ(MainEmitters(Engine()), 0) << "still in the new registry";
    EXPECT_TRUE(Engine().IsValid(source));
}

// There are few expectations here: what matters is that copying, destroying and clearing handles
// without an engine does not crash.
TEST_F(SonraEngineInternalTest, HandlesOutlivingTheEngineDoNothing) {
    auto emitter = std::make_unique<EmitterHandle>(Engine().CreateEmitter(source, 0));
    DataSourceHandle copy = source;
    bed.reset();
    EXPECT_EQ(SonraEngineInternalCell().load(), nullptr);
    EmitterHandle another(*emitter);
    emitter.reset();
    copy = DataSourceHandle();
    source = DataSourceHandle();
}

TEST_F(SonraEngineInternalTest, ResumeCountsSuspends) {
    // A stray resume must not push the count below zero. At -1, the two suspends and one resume
    // below would end at 0, and the engine would already be running.
    Engine().Resume();
    EXPECT_TRUE(AndroidLogContains("SONRA", "Trying to resume a non-suspended engine"));
    EXPECT_FALSE(Engine().IsSuspended());

    Engine().Suspend();
    Engine().Suspend();
    Engine().Resume();
    EXPECT_TRUE(Engine().IsSuspended()) << "the first of two resumes only counts down";
    Engine().Resume();
    EXPECT_FALSE(Engine().IsSuspended());
}

// Prepares three changes during a suspension: a gain, a new emitter and an asynchronous load. None
// may take effect in the three steps that follow, and one step after resuming brings in all of
// them.
TEST_F(SonraEngineInternalTest, WhileSuspendedNothingAdvances) {
    EmitterHandle playing = Engine().CreateEmitter(source, 0);
    Engine().Play(playing, true, 0.0f);
    bed->Step();
    bed->Step();
    Engine().Suspend();
    Engine().SetMasterGain(0.0f, 0.0f);
    EmitterHandle fresh = Engine().CreateEmitter(source, 0);
    StreamMemoryBufferParams bytes{reinterpret_cast<const uint8_t*>(sound.data()),
                                   int32_t(sound.size() * 2), true, false};
    // Two channels share the samples, so the frame count is half the vector's size, while the byte
    // count above is twice that size.
    TrackParams format{2, EngineTestBed::Rate, 16, int32_t(sound.size() / 2)};
    DataSourceHandle waiting =
        Engine().LoadDataSourceAsync(MemoryBufferStream, &bytes, RawDecoderType, &format, 0, 0);
    for (int i = 0; i < 3; ++i) bed->Step();
    EXPECT_FLOAT_EQ(Engine().GetGain(playing), 1.0f);
    // This is the emitter that played before the suspension; the fresh one still waits in the new
    // registry.
    EXPECT_EQ(MainEmitters(Engine()), 1);
    EXPECT_FALSE(Engine().IsReady(waiting));

    Engine().Resume();
    bed->Step();
    EXPECT_FLOAT_EQ(Engine().GetGain(playing), 0.0f) << "a fade of 0 applies at the next step";
    EXPECT_EQ(MainEmitters(Engine()), 2);
    EXPECT_TRUE(Engine().IsReady(waiting));
}

// Asks for a step of five seconds, of which the ramps see a tenth. A long stall therefore cannot
// finish a fade in one jump.
TEST_F(SonraEngineInternalTest, AStepAdvancesRampsByAtMostATenthOfASecond) {
    EmitterHandle playing = Engine().CreateEmitter(source, 0);
    Engine().Play(playing, true, 0.0f);
    bed->Step();
    Engine().SetMasterGain(0.0f, 1.0f);
    Engine().SetGroupGain(1u << 3, 0.25f, 2.0f);
    // The getters return the target at once, even though the ramp has not moved yet. A group
    // outside 0 to 31 reads as 0.
    EXPECT_FLOAT_EQ(Engine().GetMasterGain(), 0.0f);
    EXPECT_FLOAT_EQ(Engine().GetGroupGain(3), 0.25f);
    EXPECT_FLOAT_EQ(Engine().GetGroupGain(32), 0.0f);
    bed->Step(5.0f);
    // One second of fade advances by 0.1 / 1.001, about 0.0999, so the gain falls from 1 to about
    // 0.9001. The ramp on group 3 plays no part in this emitter's gain.
    EXPECT_NEAR(Engine().GetGain(playing), 1.0f - 0.1f / 1.001f, 1e-4);
}

TEST_F(SonraEngineInternalTest, TheDumpShowsEachSourceWithItsEmitters) {
    EmitterHandle emitter = Engine().CreateEmitter(source, 0);
    Engine().SetGroup(emitter, 9);
    bed->Step();
    AndroidLogClearCapture();
    Engine().PrintDebug();
    // The duration follows from 32000 frames at 32000 per second. The reference count is 1 because
    // the test holds a single handle.
    for (const char* line :
         {"#    Data source Id : 1", "#    Sampling Rate : 32000", "#    Duration : 1.000 s",
          "#    Active Emitter : 1", "  #    Emitter Id : 1", "  #    GroupId : 9",
          "  #    Reference count : 1"})
        EXPECT_TRUE(AndroidLogContains("SONRA", line)) << line;
}

// Ids are given out in order and the last is SonraTypeCapacity - 1. A full table returns -1 and
// logs.
TEST_F(SonraEngineInternalTest, TypeIdsRunFromZeroToThirtyThenFail) {
    // The bed registered two stream types and six decoder types.
    for (int32_t expected = 2; expected < SonraTypeCapacity; ++expected)
        EXPECT_EQ(Engine().RegisterStreamType(CreateStreamMemoryBuffer), expected);
    EXPECT_EQ(Engine().RegisterStreamType(CreateStreamMemoryBuffer), -1);
    EXPECT_TRUE(
        AndroidLogContains("SONRA", "Maximum stream type reached, cannot add new stream type"));
    // A null factory is enough here, because registering takes a slot without calling it.
    for (int32_t expected = 6; expected < SonraTypeCapacity; ++expected)
        EXPECT_EQ(Engine().RegisterDecoderType(nullptr), expected);
    EXPECT_EQ(Engine().RegisterDecoderType(nullptr), -1);
    EXPECT_TRUE(
        AndroidLogContains("SONRA", "Maximum decoder type reached, cannot add new decoder type"));
}
} // namespace
