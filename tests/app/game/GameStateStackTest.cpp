/*
 * Drives the static GameStateStack with states that log each call into one shared list, so the
 * tests can compare the exact order of enter, leave, update and delete. The states are made with
 * new and handed over; the stack deletes them. A replaced state moves into a ring of ten slots,
 * while the current one is held outside it. Since the stack is static, the fixture empties it
 * before and after each test.
 */
#include "app/game/GameStateStack.h"
#include "sound/SoundManager.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace {

// Outside the states because their destructors log here too, so the entries must outlive them.
std::vector<std::string> calls;

class RecordingState : public GameState {
public:
    explicit RecordingState(std::string name) : name(std::move(name)) {}
    ~RecordingState() override { calls.push_back(name + ".delete"); }
    void Enter() override { calls.push_back(name + ".enter"); }
    void Leave() override { calls.push_back(name + ".leave"); }
    void Update() override {
        calls.push_back(name + ".update");
        // Comes last because the callback may change or destroy the stack, this state included; no
        // member is touched after it returns.
        if (onUpdate) onUpdate();
    }
    void Render() override { calls.push_back(name + ".render"); }

    std::string name;
    // A plain function pointer, so only lambdas without captures fit. They act through the static
    // stack functions.
    void (*onUpdate)() = nullptr;
};

class GameStateStackTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameStateStack::DestroyAll();
        GameStateStack::Reset();
        // Cleared last, since deleting leftover states above adds entries of its own.
        calls.clear();
    }
    void TearDown() override {
        GameStateStack::DestroyAll();
        GameStateStack::Reset();
    }
    int StoredStates() const {
        int n = 0;
        // Counts the slots in use. The current state is not in the ring and is not counted.
        for (int i = 0; i < GameStateStack::RingSize; ++i) n += GameStateStack::GetRingSlot(i) != 0;
        return n;
    }
};

TEST_F(GameStateStackTest, EmptyStackOnlyUpdatesTheSound) {
    // Never passed to the stack, which finds it by itself. The count of 1 also shows that Render
    // does not update the sound.
    SoundManager sound;
    GameStateStack::Update();
    GameStateStack::Render();
    EXPECT_EQ(sound.GetUpdateCount(), 1u);
    EXPECT_TRUE(calls.empty());
    // Without a sound manager nothing happens at all.
}

TEST_F(GameStateStackTest, RingKeepsTenAndDeletesTheOldestWithoutLeave) {
    // State i goes into slot i % 10 when its successor arrives. At i = 10 the slots hold s0 to s9
    // and the top has wrapped to 0; at i = 11, s10 takes slot 0 and s0 is deleted. From then on
    // states[0] dangles and must not be dereferenced.
    std::vector<RecordingState*> states;
    for (int i = 0; i < 12; ++i) {
        std::string name = "s";
        name += std::to_string(i);
        states.push_back(new RecordingState(name));
        GameStateStack::ChangeState(states.back());
        if (i == 10) {
            EXPECT_EQ(GameStateStack::GetTop(), 0);
            EXPECT_EQ(StoredStates(), 10);
            for (int slot = 0; slot < 10; ++slot)
                EXPECT_EQ(GameStateStack::GetRingSlot(slot), states[slot]);
        }
    }
    EXPECT_EQ(GameStateStack::GetTop(), 1);
    EXPECT_EQ(GameStateStack::GetRingSlot(0), states[10]);
    EXPECT_EQ(GameStateStack::GetCurrent(), states[11]);
    // s0 goes before s10 leaves, and it gets no second leave.
    std::vector<std::string> tail(calls.end() - 3, calls.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"s0.delete", "s10.leave", "s11.enter"}));
    // The one leave dates from when s1 replaced it.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "s0.leave"), 1);
}

TEST_F(GameStateStackTest, BackResumesThePreviousAndDeletesTheLeftStateNextUpdate) {
    auto* a = new RecordingState("a");
    auto* b = new RecordingState("b");
    GameStateStack::ChangeState(a);
    GameStateStack::ChangeState(b);
    calls.clear();
    GameStateStack::Back();
    EXPECT_EQ(GameStateStack::GetCurrent(), a);
    EXPECT_EQ(GameStateStack::GetPending(), b);
    EXPECT_EQ(GameStateStack::GetTop(), 0);
    // A second Back while b waits does nothing.
    GameStateStack::Back();
    EXPECT_EQ(GameStateStack::GetCurrent(), a);
    GameStateStack::Update();
    // a is entered again, while b gets no leave and is deleted only after a's update.
    EXPECT_EQ(calls, (std::vector<std::string>{"a.enter", "a.update", "b.delete"}));
    EXPECT_EQ(GameStateStack::GetPending(), nullptr);
    // Nothing below a now: Back is ignored.
    GameStateStack::Back();
    EXPECT_EQ(GameStateStack::GetCurrent(), a);
}

TEST_F(GameStateStackTest, ClearHistoryDeletesStoredStatesNewestFirstAfterTheUpdate) {
    GameStateStack::ChangeState(new RecordingState("a"));
    GameStateStack::ChangeState(new RecordingState("b"));
    GameStateStack::ChangeState(new RecordingState("c"));
    auto* d = new RecordingState("d");
    GameStateStack::ChangeStateClearHistory(d);
    // Cleared after the change, so the list below shows that a, b and c lived on until the update.
    calls.clear();
    GameStateStack::Update();
    EXPECT_EQ(calls, (std::vector<std::string>{"d.update", "c.delete", "b.delete", "a.delete"}));
    EXPECT_EQ(GameStateStack::GetTop(), 0);
    EXPECT_EQ(StoredStates(), 0);
    EXPECT_EQ(GameStateStack::GetCurrent(), d);
}

TEST_F(GameStateStackTest, ClearHistoryAcrossTheRingWrap) {
    // Twelve states have been stored by now, so the top is 12 % 10 = 2. The next change fills slot
    // 2, and clearing from the newest must go 2, 1, 0 and on to 9.
    for (int i = 0; i < 13; ++i) GameStateStack::ChangeState(new RecordingState("w"));
    GameStateStack::ChangeStateClearHistory(new RecordingState("last"));
    GameStateStack::Update();
    EXPECT_EQ(StoredStates(), 0);
    EXPECT_EQ(GameStateStack::GetTop(), 0);
}

TEST_F(GameStateStackTest, StateMayChangeOrDestroyFromItsOwnUpdate) {
    auto* a = new RecordingState("a");
    a->onUpdate = [] { GameStateStack::ChangeState(new RecordingState("b")); };
    GameStateStack::ChangeState(a);
    GameStateStack::Update();
    // a was moved into the ring while its own Update was still running, and it is still alive.
    EXPECT_EQ(GameStateStack::GetRingSlot(0), a);
    ASSERT_NE(GameStateStack::GetCurrent(), nullptr);
    auto* b = static_cast<RecordingState*>(GameStateStack::GetCurrent());
    b->onUpdate = [] { GameStateStack::DestroyAll(); };
    calls.clear();
    GameStateStack::Update();
    EXPECT_EQ(GameStateStack::GetCurrent(), nullptr);
    EXPECT_EQ(StoredStates(), 0);
    // The current state goes first, then the stored one, and neither gets a leave.
    EXPECT_EQ(calls, (std::vector<std::string>{"b.update", "b.delete", "a.delete"}));
}

} // namespace
