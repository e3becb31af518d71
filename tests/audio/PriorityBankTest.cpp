/*
 * Plays emitters against a priority bank to check who gets in and who is pushed out, and drives
 * emitters through group masks. A bank is configured first, a data source is then tied to it, and
 * the emitters made from that source compete for its places at the moment they are played. Each
 * test builds its own engine bed, so bank members and groups do not carry over. Results are read
 * back through handles, as playing states, status numbers or the bank's ordered member list.
 */
#include "audio/Emitter.h"
#include "audio/PriorityBankSet.h"
#include "platform/AndroidLog.h"
#include "tests/support/EngineTestBed.h"
#include "tests/support/SineGenerator.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {
constexpr int32_t Rate = EngineTestBed::Rate;
constexpr int32_t Bank = 1;

// One row of the admission table. The members are played first and must all get in, so a row may
// not list more of them than the maximum or give one a priority under the threshold.
struct BankCase {
    const char* name;
    int32_t behaviour;
    int32_t maximum;
    // Lowest priority the bank takes: with 10, a newcomer of 9 is refused even when the bank is
    // empty, and one of 10 gets in. INT_MIN + 1 lets every priority in the table through.
    int32_t threshold;
    // Played in turn before the newcomer.
    std::vector<int32_t> members;
    int32_t newcomer;
    bool admitted;
    // Indices of the members still in the bank, oldest first (the newcomer follows if admitted).
    std::vector<size_t> left;
};

TEST(PriorityBankTest, AdmissionAndStealingFollowTheBehaviour) {
    // The rows pin the tie rules. StealLowest needs a member strictly below the newcomer: 3
    // against {5, 3} is refused, 4 pushes out the 3. StealLowestThenOldest also accepts an equal:
    // 5 against {5, 5} pushes out index 0. Among several lowest the oldest goes, so {5, 4, 4}
    // loses index 1 and keeps {0, 2}. A maximum of 0 or -1 leaves nothing to steal, and an unknown
    // behaviour such as 7 refuses once the bank is full.
    const std::vector<BankCase> cases = {
        {"oldest goes", StealOldest, 2, INT_MIN + 1, {5, 5}, 1, true, {1}},
        {"none below", StealLowest, 2, INT_MIN + 1, {5, 3}, 3, false, {0, 1}},
        {"lowest goes", StealLowest, 2, INT_MIN + 1, {5, 3}, 4, true, {0}},
        {"first lowest goes", StealLowestThenOldest, 3, INT_MIN + 1, {5, 4, 4}, 5, true, {0, 2}},
        {"oldest equal goes", StealLowestThenOldest, 2, INT_MIN + 1, {5, 5}, 5, true, {1}},
        {"all above", StealLowestThenOldest, 2, INT_MIN + 1, {6, 6}, 5, false, {0, 1}},
        {"room left", StealNothing, 2, INT_MIN + 1, {4}, 9, true, {0}},
        {"full", StealNothing, 2, INT_MIN + 1, {4, 4}, 9, false, {0, 1}},
        {"unknown behaviour", 7, 1, INT_MIN + 1, {1}, 9, false, {0}},
        {"below threshold 0", StealOldest, 5, 10, {}, 9, false, {}},
        {"below threshold 1", StealLowest, 5, 10, {}, 9, false, {}},
        {"below threshold 2", StealLowestThenOldest, 5, 10, {}, 9, false, {}},
        {"below threshold 3", StealNothing, 5, 10, {}, 9, false, {}},
        {"at the threshold", StealNothing, 5, 10, {}, 10, true, {}},
        {"no room, steals oldest", StealOldest, 0, INT_MIN + 1, {}, 5, false, {}},
        {"no room, steals lowest", StealLowest, -1, INT_MIN + 1, {}, 5, false, {}},
    };
    for (const BankCase& c : cases) {
        // A fresh engine per row keeps the members of one case out of the next one's bank.
        EngineTestBed bed;
        SonraEngineInternal& engine = bed.Engine();
        ASSERT_TRUE(engine.SetPriorityBank(Bank, c.threshold, c.maximum, c.behaviour));
        DataSourceHandle source = bed.LoadPcm(ConstantWave(100, Rate, 1), 1);
        // The bank is set on the source, before any emitter is made from it; the emitters compete
        // in the bank through their source.
        engine.SetPriorityBankId(source, Bank);
        std::vector<EmitterHandle> members;
        for (int32_t priority : c.members) {
            members.push_back(engine.CreateEmitter(source, priority));
            engine.Play(members.back(), false, 0.0f);
            // Stops the test if the setup itself was refused, since the indices in the row would
            // then mean nothing.
            ASSERT_TRUE(engine.IsPlaying(members.back())) << c.name;
        }
        EmitterHandle newcomer = engine.CreateEmitter(source, c.newcomer);
        engine.Play(newcomer, false, 0.0f);
        EXPECT_EQ(engine.IsPlaying(newcomer), c.admitted) << c.name;

        // Built in play order with the newcomer last. The comparison is between vectors, so it
        // checks the order inside the bank as well as the membership.
        std::vector<Emitter*> expected;
        for (size_t index : c.left) expected.push_back(engine.FindEmitter(members[index]));
        if (c.admitted) expected.push_back(engine.FindEmitter(newcomer));
        EXPECT_EQ(engine.GetBanks().Members(Bank), expected) << c.name;
        // Leaving the member list is not enough: a stolen member must also have stopped playing,
        // and the ones that stay must not have been disturbed.
        for (size_t i = 0; i < members.size(); ++i) {
            const bool kept = std::find(c.left.begin(), c.left.end(), i) != c.left.end();
            EXPECT_EQ(engine.IsPlaying(members[i]), kept) << c.name << ": member " << i;
        }
    }
}

// With one place and StealNothing, the second emitter can get in only after the first has ended
// and given up its place.
TEST(PriorityBankTest, AFinishedMemberFreesItsPlaceAtTheNextStep) {
    EngineTestBed bed;
    SonraEngineInternal& engine = bed.Engine();
    engine.SetPriorityBank(Bank, 0, 1, StealNothing);
    // Rate / 5 frames last a fifth of a second, short enough for the six steps below to run past
    // the end.
    DataSourceHandle shortSound = bed.LoadPcm(ConstantWave(100, Rate / 5, 1), 1);
    engine.SetPriorityBankId(shortSound, Bank);
    EmitterHandle first = engine.CreateEmitter(shortSound, 0);
    EmitterHandle second = engine.CreateEmitter(shortSound, 0);
    engine.Play(first, false, 0.0f);
    engine.Play(second, false, 0.0f);
    EXPECT_FALSE(engine.IsPlaying(second)) << "the bank is full";
    for (int i = 0; i < 6; ++i) bed.StepAndCapture();
    ASSERT_TRUE(engine.IsDone(first));
    // The refused emitter is still usable: playing the same handle again succeeds now that the
    // place is free.
    engine.Play(second, false, 0.0f);
    EXPECT_TRUE(engine.IsPlaying(second));
    EXPECT_EQ(engine.GetBanks().Members(Bank), std::vector<Emitter*>{engine.FindEmitter(second)});
}

// Ids run from 0 to PriorityBankCount - 1, here 15. An id above the range and a negative one are
// both refused, each with a log line of its own.
TEST(PriorityBankTest, BanksOutsideTheSetAreRefusedWithTheirLine) {
    EngineTestBed bed;
    AndroidLogClearCapture();
    EXPECT_FALSE(bed.Engine().SetPriorityBank(PriorityBankCount, 0, 1, StealOldest));
    EXPECT_TRUE(AndroidLogContains("SONRA", "SetPriorityBank : Priority bank 16 not defined"));
    EXPECT_FALSE(bed.Engine().SetPriorityBank(-1, 0, 1, StealOldest));
    EXPECT_TRUE(AndroidLogContains("SONRA", "SetPriorityBank : Invalid priority bank id : -1"));
    EXPECT_TRUE(bed.Engine().SetPriorityBank(PriorityBankCount - 1, 0, 1, StealOldest));
}

// The source is loaded with group 6 and the new emitter takes it over.
TEST(EmitterGroupTest, GroupsOutsideTheRangeBecomeTheDefault) {
    EngineTestBed bed;
    DataSourceHandle source = bed.LoadPcm(ConstantWave(100, Rate, 1), 1, Rate, 6);
    EmitterHandle emitter = bed.Engine().CreateEmitter(source, 0);
    EXPECT_EQ(bed.Engine().GetGroup(emitter), 6) << "the source's group";
    for (int32_t group : {32, -1}) {
        AndroidLogClearCapture();
        // Puts a valid, non-zero group in place first, so that reading 0 afterwards shows a reset
        // to the default and not a value that was left alone.
        bed.Engine().SetGroup(emitter, 5);
        // -1 arrives as 0xFFFFFFFF after the cast, yet the log line is expected to show it as -1.
        bed.Engine().SetGroup(emitter, uint32_t(group));
        EXPECT_EQ(bed.Engine().GetGroup(emitter), 0) << group;
        const std::string line =
            "Emitter group Id cannot be " + std::to_string(group) + " (needs 0~31)";
        EXPECT_TRUE(AndroidLogContains("SONRA", line.c_str())) << group;
    }
    // A handle that names no emitter also reads as group 0.
    EXPECT_EQ(bed.Engine().GetGroup(EmitterHandle()), 0);
}

// Bit n of a mask stands for group n. Groups 0, 5 and 31 cover both ends of the 32 bits and one in
// between.
TEST(EmitterGroupTest, GroupOperationsTakeTheEmittersInTheMask) {
    EngineTestBed bed;
    SonraEngineInternal& engine = bed.Engine();
    DataSourceHandle source = bed.LoadPcm(ConstantWave(100, Rate, 1), 1);
    std::vector<EmitterHandle> emitters;
    for (uint32_t group : {0u, 5u, 31u}) {
        emitters.push_back(engine.CreateEmitter(source, 0));
        engine.SetGroup(emitters.back(), group);
        engine.Play(emitters.back(), true, 0.0f);
    }
    // Runs two steps before reading, so each expectation sees the state after the steps have dealt
    // with the call. In the results 1 is playing, 2 is paused and 4 is stopped.
    auto statuses = [&] {
        bed.StepAndCapture();
        bed.StepAndCapture();
        std::vector<int32_t> out;
        for (const EmitterHandle& emitter : emitters) out.push_back(engine.GetStatus(emitter));
        return out;
    };
    ASSERT_EQ(statuses(), (std::vector<int32_t>{1, 1, 1}));
    engine.PauseAllEmitters(0u, 0.0f);
    EXPECT_EQ(statuses(), (std::vector<int32_t>{1, 1, 1})) << "mask 0";
    engine.PauseAllEmitters(~0u, 0.0f);
    EXPECT_EQ(statuses(), (std::vector<int32_t>{2, 2, 2})) << "every bit";
    // The mask is 32, bit 5 alone, so only the middle emitter leaves the pause.
    engine.ResumeAllEmitters(1u << 5, 0.0f);
    EXPECT_EQ(statuses(), (std::vector<int32_t>{2, 1, 2}));
    // Playing a paused emitter takes it from 2 to 1. The literal has to be unsigned for the shift
    // into bit 31.
    engine.PlayAllEmitters(1u << 31, 0.0f);
    EXPECT_EQ(statuses(), (std::vector<int32_t>{2, 1, 1}));
    // Stopping reaches the emitter that is still paused as well as the two that play.
    engine.StopAllEmitters(~0u, 0.0f);
    EXPECT_EQ(statuses(), (std::vector<int32_t>{4, 4, 4}));
}
} // namespace
