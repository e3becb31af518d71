/*
 * Checks when a hint is queued, which situation and kind it is drawn for, and which text ids a
 * kind may give. The ticker asks about the game through static hooks, which the fixture points at
 * the global facts, so a test changes the game's state by writing a field. Time passes only
 * through ticker.Update, and the hints land in the fixture's queue although the ticker is never
 * handed it. The draws are random but seeded, so the tests check ranges and shares instead of
 * single values.
 */
#include "gui/HintTicker.h"
#include "engine/core/Random.h"
#include "gui/HudNotificationQueue.h"

#include <gtest/gtest.h>

#include <map>

namespace {

constexpr int32_t StepMs = 100;

// The answers the hooks give, read anew at each call. With these defaults no special situation
// holds, so the ticker is in Anything.
struct Facts {
    bool holds = false;
    bool quickBuy = false;
    int64_t onFootMs = 0;
    bool full = false;
    bool sideQuest = false;
    bool horse = true;
    int32_t reminderType = 0;
    // Counts the calls of the horseAllowed hook, so that a test can tell how often a draw asks it.
    int32_t horseAsked = 0;
};
Facts facts;

class HintTickerTest : public ::testing::Test {
protected:
    HintTickerTest() {
        // The facts are global and outlive a test, so each test must start by clearing what the
        // last one left.
        facts = Facts();
        RandomSeed(1234);
        HintTicker::hooks.holdsHints = [] { return facts.holds; };
        HintTicker::hooks.quickBuyOffered = [] { return facts.quickBuy; };
        HintTicker::hooks.onFootMs = [] { return facts.onFootMs; };
        HintTicker::hooks.inventoryFull = [] { return facts.full; };
        HintTicker::hooks.sideQuestRunning = [] { return facts.sideQuest; };
        HintTicker::hooks.horseAllowed = [] {
            ++facts.horseAsked;
            return facts.horse;
        };
        HintTicker::hooks.reminderType = [](const CharacterDef*) { return facts.reminderType; };
    }
    // The hooks and hintNow are static too, and would otherwise carry over into whatever test runs
    // next in the process.
    ~HintTickerTest() override {
        HintTicker::hooks = {};
        HintTicker::hintNow = false;
    }

    // The kinds of many draws of the situation, counted.
    static std::map<int32_t, int32_t> Draw(int32_t situation, int32_t draws) {
        std::map<int32_t, int32_t> counts;
        for (int i = 0; i < draws; ++i) ++counts[HintTicker::PickKind(situation)];
        return counts;
    }
    // The text id of the one notification queued, or -1.
    int32_t Queued() {
        // The update takes a pending hint up as the current one, so the pending count is 0
        // afterwards. A test that wants to see the hint pending must look before calling this.
        queue.Update(StepMs);
        const auto* shown = queue.GetCurrent();
        return shown ? shown->textId : HudNotificationQueue::NoTextId;
    }

    HudNotificationQueue queue;
    HintTicker ticker;
};

TEST_F(HintTickerTest, AHintIsQueuedEveryNinetySecondsOfPlay) {
    ticker.Update(HintTicker::HintPeriodMs - 1);
    EXPECT_EQ(queue.GetPendingCount(), 0u);
    ticker.Update(1);
    const int32_t text = Queued();
    // The bounds span kinds 0, 3, 4, 5 and 6; the reminder texts start at 9311.
    EXPECT_GE(text, 9216); // situation 5: any kind but the reminder
    EXPECT_LT(text, 9311);
    EXPECT_EQ(ticker.GetCountdownMs(), HintTicker::HintPeriodMs);
}

TEST_F(HintTickerTest, TheHintNowSwitchShowsAHintWheneverTheQueueIsIdle) {
    HintTicker::hintNow = true;
    int32_t updates = 0;
    // Twenty steps are 2000 ms at most, far short of the ninety seconds, so a hint here can come
    // only from the switch.
    for (; queue.GetPendingCount() == 0 && updates < 20; ++updates) ticker.Update(StepMs);
    EXPECT_LT(updates, 20);
    EXPECT_NE(Queued(), HudNotificationQueue::NoTextId);
    // While the hint shows, no other joins it.
    for (int32_t i = 0; i < 5; ++i) ticker.Update(StepMs);
    EXPECT_EQ(queue.GetPendingCount(), 0u);
}

TEST_F(HintTickerTest, AHeldTickerDoesNotCountDown) {
    facts.holds = true;
    ticker.Update(HintTicker::HintPeriodMs * 2);
    EXPECT_EQ(ticker.GetCountdownMs(), HintTicker::HintPeriodMs);
    EXPECT_EQ(queue.GetPendingCount(), 0u);
}

TEST_F(HintTickerTest, SituationsAreTakenInOrder) {
    struct Case {
        const char* what;
        bool subject, quickBuy;
        int64_t onFootMs;
        bool full, sideQuest;
        HintTicker::Situation expected;
    };
    // The first rows leave the facts of later situations true, so only the order of the checks can
    // give the expected answer. The time on foot counts from exactly 60000 ms.
    const Case cases[] = {
        {"reminder before all", true, true, 60000, true, true, HintTicker::Reminder},
        {"quick-buy offer", false, true, 60000, true, true, HintTicker::QuickBuyOffer},
        {"on foot 60 s", false, false, 60000, true, true, HintTicker::LongOnFoot},
        {"on foot 59.999 s", false, false, 59999, true, true, HintTicker::InventoryFull},
        {"side quest", false, false, 0, false, true, HintTicker::SideQuestRunning},
        {"nothing", false, false, 0, false, false, HintTicker::Anything},
    };
    // Serves only as an address that is not null. It points at no CharacterDef, so nothing may
    // read through it; the reminderType hook ignores its argument.
    const auto* someone = reinterpret_cast<const CharacterDef*>(&facts);
    for (const Case& c : cases) {
        facts.quickBuy = c.quickBuy;
        facts.onFootMs = c.onFootMs;
        facts.full = c.full;
        facts.sideQuest = c.sideQuest;
        ticker.SetSubject(c.subject ? someone : nullptr);
        EXPECT_EQ(ticker.CurrentSituation(), c.expected) << c.what;
    }
}

TEST_F(HintTickerTest, SeededKindsFollowTheWeights) {
    constexpr int32_t Draws = 20000;
    auto counts = Draw(HintTicker::Anything, Draws);
    // 10000 expected, give or take 800, which is more than ten standard deviations (about 71) for
    // this many draws.
    EXPECT_NEAR(counts[0], Draws / 2, Draws / 25); // weight 50 of 100
    EXPECT_EQ(counts.count(HintTicker::NoKind), 0u);
    EXPECT_EQ(counts.count(2), 0u);

    // Without the horse the row on foot keeps 15, 15, 15, 15.
    facts.horse = false;
    // The draws above may have asked about the horse as well, so the count starts again.
    facts.horseAsked = 0;
    counts = Draw(HintTicker::LongOnFoot, Draws);
    EXPECT_EQ(counts.count(HintTicker::HorseKind), 0u);
    // The horse's weight is taken out before the draw instead of giving an empty result: 15 of the
    // remaining 60 is a quarter, so 5000 draws each.
    for (int32_t kind : {0, 6, 3, 5}) EXPECT_NEAR(counts[kind], Draws / 4, Draws / 25) << kind;
    EXPECT_EQ(facts.horseAsked, Draws);
}

TEST_F(HintTickerTest, TextsByKindAndReminderType) {
    const auto* someone = reinterpret_cast<const CharacterDef*>(&facts);
    ticker.SetSubject(someone);
    struct Case {
        int32_t kind, reminderType, first, end;
    };
    // The end is exclusive, and a first of -1 means no text. For kind 1 the reminder type picks
    // the range: type 0 gives 9311 to 9314, type 6 gives 9333 or 9334, while 7 and -1 give none.
    const Case cases[] = {{0, 0, 9216, 9280}, {3, 0, 9298, 9304}, {4, 0, 9293, 9297},
                          {5, 0, 9305, 9310}, {6, 0, 9281, 9287}, {1, 0, 9311, 9315},
                          {1, 6, 9333, 9335}, {1, 7, -1, -1},     {1, -1, -1, -1},
                          {2, 0, -1, -1},     {-1, 0, -1, -1}};
    for (const Case& c : cases) {
        facts.reminderType = c.reminderType;
        // The text is drawn at random within its range, so one call would prove little.
        for (int i = 0; i < 50; ++i) {
            const int32_t text = ticker.PickText(c.kind);
            if (c.first < 0) {
                EXPECT_EQ(text, HintTicker::NoText) << c.kind << "/" << c.reminderType;
            } else {
                EXPECT_GE(text, c.first) << c.kind;
                EXPECT_LT(text, c.end) << c.kind;
            }
        }
    }
    ticker.SetSubject(nullptr);
    // The last case left reminder type 0, which does have texts, so only the missing subject can
    // explain NoText.
    EXPECT_EQ(ticker.PickText(HintTicker::ReminderKind), HintTicker::NoText);
}

TEST_F(HintTickerTest, AKindWithoutTextStillRestartsTheCountdownAndDropsTheSubject) {
    facts.reminderType = 9; // no texts: kind 1 gives none
    facts.horse = false;
    ticker.SetSubject(reinterpret_cast<const CharacterDef*>(&facts));
    // Seeds whose draws give the reminder kind queue nothing.
    int32_t silent = 0;
    for (int32_t seed = 0; seed < 40; ++seed) {
        RandomSeed(seed);
        // Needed in each round, because the update drops the subject whether or not a text was
        // found.
        ticker.SetSubject(reinterpret_cast<const CharacterDef*>(&facts));
        ticker.Update(HintTicker::HintPeriodMs);
        EXPECT_EQ(ticker.GetSubject(), nullptr);
        EXPECT_EQ(ticker.GetCountdownMs(), HintTicker::HintPeriodMs);
        if (queue.GetPendingCount() == 0) ++silent;
        // Clears the hint of this seed, or the next pending count would include it.
        queue.Reset();
    }
    EXPECT_GT(silent, 0);
}

TEST_F(HintTickerTest, AttackersAreNotedOnlyInTheLastMinute) {
    const auto* attacker = reinterpret_cast<const CharacterDef*>(&facts);
    ticker.NoteAttacker(attacker);
    EXPECT_EQ(ticker.GetSubject(), nullptr);
    // Leaves ReminderWindowMs + 1 on the countdown, one too many. The single millisecond below
    // brings it to the window exactly, which already counts.
    ticker.Update(HintTicker::HintPeriodMs - HintTicker::ReminderWindowMs - 1);
    ticker.NoteAttacker(attacker);
    EXPECT_EQ(ticker.GetSubject(), nullptr); // 60000 ms left
    ticker.Update(1);
    ticker.NoteAttacker(attacker);
    EXPECT_EQ(ticker.GetSubject(), attacker);
}

TEST_F(HintTickerTest, BrowsingSkipsTheGapAndStopsAtTheEnds) {
    struct Case {
        int32_t from, d, expected;
    };
    // Indices 72 to 76 are passed over in both directions, and 0 and 128 are the ends, where a
    // step changes nothing.
    const Case cases[] = {{71, 1, 77}, {77, -1, 71}, {127, 1, 128}, {128, 1, 128},
                          {0, -1, 0},  {5, 1, 6},    {1, -1, 0}};
    for (const Case& c : cases) {
        HintTicker fresh;
        while (fresh.GetBrowseIndex() < c.from) fresh.Step(1);
        // Stepping up could overshoot a start that lies in the gap, so the case is valid only if
        // the index is met exactly.
        ASSERT_EQ(fresh.GetBrowseIndex(), c.from);
        fresh.Step(c.d);
        EXPECT_EQ(fresh.GetBrowseIndex(), c.expected) << c.from << " " << c.d;
    }
}

TEST_F(HintTickerTest, BrowseModeShowsTheBrowsedHintWheneverTheQueueIsIdle) {
    ticker.SetBrowseMode(true);
    for (int i = 0; i < 10; ++i) ticker.Step(1);
    facts.sideQuest = true; // whatever the table draws
    // One step of 100 ms is enough: browse mode does not wait for the countdown.
    ticker.Update(StepMs);
    EXPECT_EQ(Queued(), HintTicker::FirstHintText + 10);
    EXPECT_EQ(queue.GetCurrent()->kind, HudNotificationQueue::Hint);
    // While the hint stays up nothing else is queued.
    ticker.Update(StepMs);
    EXPECT_EQ(queue.GetPendingCount(), 0u);
}

} // namespace
