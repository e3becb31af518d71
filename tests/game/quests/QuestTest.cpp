// Quests loaded from a level description: their levels and states through finishing and
// stopping, proximity, the offer selection and the progress record.
#include "game/quests/Quest.h"
#include "engine/core/MemLinkStream.h"
#include "engine/core/MemoryStream.h"
#include "engine/core/Quat.h"
#include "engine/core/Random.h"
#include "engine/core/TextTable.h"
#include "game/characters/Player.h"
#include "game/objects/Interactible.h"
#include "game/quests/QuestLinker.h"
#include "game/quests/QuestStep.h"
#include "gui/TextRenderer.h"
#include "tests/game/combat/DefinitionLevel.h"
#include "tests/support/TempDir.h"
#include "tools/lib/TextPackWriter.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using definition_level::DefinitionLevel;
using definition_level::Find;
using definition_level::Keys;

// Type indices the level description uses to tie an object to its class. The quest, linker, step
// and player ones are registered in the fixture's constructor, while InteractibleType is
// registered only by the tests that place an interactible.
constexpr int DecoType = definition_level::ObjectType;
constexpr int QuestType = 7;
constexpr int LinkerType = 8;
constexpr int StepType = 9;
constexpr int PlayerType = 10;
constexpr int InteractibleType = 11;
constexpr int32_t LocationId = 50;
constexpr int32_t LinkerId = 60;

// Each test adds its objects to the level description, calls Load once, and then looks the live
// objects up by id. An object added after Load would not reach the world.
class QuestTest : public ::testing::Test {
protected:
    QuestTest() {
        level.AddType(QuestType, "Quest");
        level.AddType(LinkerType, "QuestLinker");
        level.AddType(StepType, "QuestStep");
        level.AddType(PlayerType, "player");
        level.Add(DecoType, LocationId, "Camp", Keys(), ", \"position\": [100, 0, 0]");
        level.Add(LinkerType, LinkerId, "HuntLinker", Keys());
        // The player class takes its type index from the level.
        level.Add(PlayerType, 70, "Unused", Keys());
        // The camp lies 100 units along x, so the player's x alone decides the distance in the
        // proximity test.
        player.SetTransform(Vec3(), Quat(), Vec3{1, 1, 1});
    }
    ~QuestTest() override {
        // The player is declared after the world and so is destroyed before it; the world has to
        // let go of the pointer first. The two Quest members reset below are static and would
        // otherwise carry a running quest or linker name into the next test.
        world.SetPlayer(nullptr);
        Quest::runningMainQuest = nullptr;
        Quest::currentLinkerName.clear();
    }

    // An available type-0 quest given at the camp, with the keys given on top.
    static Keys OfferKeys(int32_t color = 0) {
        // Keys set later on the returned object win over these, which is how tests replace
        // numLevels, type or location without building the whole set again.
        Keys keys;
        return keys.Int("DefaultEnabled", 1)
            .Link("location", LocationId)
            .Int("type", Quest::TypeOffered)
            .Int("numLevels", 1)
            .Int("mapIcon", 2)
            .Int("QuestColor", color);
    }
    void AddQuest(int32_t id, const char* name, const Keys& keys) {
        level.Add(QuestType, id, name, keys);
    }
    void Load() {
        ASSERT_TRUE(level.LoadInto(world));
        // Steps are gathered into their quests only once the whole level is loaded, since quests
        // and steps must both exist by then. Without this call quest->steps would not hold what
        // the step test compares.
        Quest::CollectAllSteps(world);
        world.SetPlayer(&player);
    }
    Quest* QuestById(int32_t id) { return Find<Quest>(world, id); }

    DefinitionLevel level;
    World world;
    Player player;
};

// One row: the level settings, how many times the quest is started and finished, and what must
// hold afterwards. Levels count from 0, and bit n of either mask stands for level n.
struct LevelCase {
    int32_t numLevels;
    bool loop;
    int finishes;
    int32_t state;
    int32_t level;
    uint64_t completed;
    uint64_t unlocked;
    bool allDone;
};

TEST_F(QuestTest, FinishingWalksTheLevelsAndTheMasksStayInRange) {
    // Finishing a level sets its completed bit, unlocks the next level and moves on to it. With 3
    // levels, two finishes give level 2, completed 0b011 and unlocked 0b111; the third sets the
    // last completed bit but leaves the level at 2, as there is no level 3 to go to. With 100
    // levels asked for, 64 are kept, so the last level is 63 and both masks have all 64 bits set.
    const LevelCase cases[] = {
        // The last level done without a loop is final.
        {3, false, 3, Quest::StateFinished, 2, 0b111, 0b111, true},
        {3, false, 2, Quest::StateAvailable, 2, 0b011, 0b111, false},
        // A loop plays the last level again.
        {3, true, 5, Quest::StateAvailable, 2, 0b111, 0b111, true},
        // Out of range level counts are held to 1..64.
        {0, false, 1, Quest::StateFinished, 0, 0b1, 0b1, true},
        {-5, true, 2, Quest::StateAvailable, 0, 0b1, 0b1, true},
        {100, false, 64, Quest::StateFinished, 63, ~uint64_t(0), ~uint64_t(0), true},
    };
    int32_t id = 100;
    for (const LevelCase& c : cases) {
        Keys keys = OfferKeys();
        // The row's level count replaces the 1 that OfferKeys set.
        keys.Int("numLevels", c.numLevels).Int("loopLevel", c.loop).Link("linker", LinkerId);
        ++id;
        AddQuest(id, ("Hunt" + std::to_string(id)).c_str(), keys);
    }
    Load();
    // Restarting at 100 makes the second loop meet the same ids, 101 to 106, in the same row order
    // as the first.
    id = 100;
    for (const LevelCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "numLevels " << c.numLevels << " loop " << c.loop
                                        << " finishes " << c.finishes);
        Quest* quest = QuestById(++id);
        ASSERT_NE(quest, nullptr);
        // Each finish needs its own start, because finishing takes the quest out of the running
        // state.
        for (int i = 0; i < c.finishes; ++i) {
            quest->Start();
            quest->Finish();
        }
        EXPECT_EQ(quest->state, c.state);
        EXPECT_EQ(quest->level, c.level);
        EXPECT_EQ(quest->completedLevels, c.completed);
        EXPECT_EQ(quest->unlockedLevels, c.unlocked);
        EXPECT_EQ(quest->allLevelsDone, c.allDone);
        // Completions count finishes, not distinct levels: the looping quest with 3 levels ends at
        // 5.
        EXPECT_EQ(quest->completions, c.finishes);
        // The running slot must be empty again before the next row starts its own type-0 quest.
        EXPECT_EQ(Quest::runningMainQuest, nullptr);
    }
}

TEST_F(QuestTest, TheLastLevelDoneHidesTheLocation) {
    // OfferKeys gives a single level, so one finish is already the final one.
    AddQuest(101, "Hunt", OfferKeys());
    Load();
    Quest* quest = QuestById(101);
    Entity* camp = world.entities.FindById(LocationId);
    ASSERT_TRUE(quest && camp);
    quest->Start();
    quest->Finish();
    EXPECT_FALSE(camp->IsEnabled());
    // A final quest is not offered again.
    Quest::PickRandomAvailableQuest();
    EXPECT_FALSE(quest->offered);
    EXPECT_FALSE(quest->CanStart());
}

TEST_F(QuestTest, StoppingARunningQuestLeavesItAvailable) {
    Keys keys = OfferKeys();
    // Two levels make a stop distinguishable from a finish: a finish would move the quest to level
    // 1 and set completed bit 0, while a stop must leave both at 0.
    AddQuest(101, "Hunt", keys.Link("linker", LinkerId).Int("numLevels", 2));
    AddQuest(102, "Other", OfferKeys());
    Load();
    Quest* quest = QuestById(101);
    Quest* other = QuestById(102);
    auto* linker = Find<QuestLinker>(world, LinkerId);
    ASSERT_TRUE(quest && other && linker);
    EXPECT_EQ(quest->linker, linker);
    quest->Start();
    EXPECT_EQ(quest->state, Quest::StateRunning);
    // The linker mirrors the state of its quest, both on start and on stop.
    EXPECT_EQ(linker->state, Quest::StateRunning);
    EXPECT_EQ(Quest::runningMainQuest, quest);
    // One type-0 quest runs at a time.
    EXPECT_FALSE(other->CanStart());
    quest->Stop();
    EXPECT_EQ(quest->state, Quest::StateAvailable);
    EXPECT_EQ(linker->state, Quest::StateAvailable);
    EXPECT_EQ(quest->level, 0);
    EXPECT_EQ(quest->completedLevels, 0u);
    EXPECT_EQ(Quest::runningMainQuest, nullptr);
    // Clearing the running quest frees the slot for every type-0 quest, including the one just
    // stopped.
    EXPECT_TRUE(other->CanStart());
    EXPECT_TRUE(quest->CanStart());
}

TEST_F(QuestTest, AStepOfTheQuestStartsItAndBecomesItsCurrentStep) {
    AddQuest(101, "Hunt", OfferKeys());
    // Neither the step nor the quest names the other in its keys; the link comes from the step
    // collection in Load.
    level.Add(StepType, 102, "Track", Keys());
    Load();
    Quest* quest = QuestById(101);
    auto* step = Find<QuestStep>(world, 102);
    ASSERT_TRUE(quest && step);
    ASSERT_EQ(quest->steps, (std::vector<QuestStep*>{step}));
    // Start is not called here: activating the step has to start the quest by itself.
    step->Activate();
    EXPECT_EQ(quest->state, Quest::StateRunning);
    EXPECT_EQ(quest->currentStep, step);
    // Finishing also lets go of the step, so it returns to inactive and can't stay behind as the
    // current step of a quest that is over.
    quest->Finish();
    EXPECT_EQ(quest->currentStep, nullptr);
    EXPECT_EQ(step->state, QuestStep::StateInactive);
}

TEST_F(QuestTest, ATypeOneQuestBecomesAvailableWithin100Units) {
    for (int32_t id : {101, 102}) {
        // Built from scratch instead of with OfferKeys: without DefaultEnabled the quest begins
        // inactive, which leaves the proximity check something to change.
        Keys keys;
        keys.Link("location", LocationId)
            .Int("type", Quest::TypeByProximity)
            .Link("initialStep", 103)
            .Int("numLevels", 1);
        AddQuest(id, id == 101 ? "Near" : "Far", keys);
    }
    level.Add(StepType, 103, "Talk", Keys());
    Load();
    Quest* quest = QuestById(101);
    ASSERT_NE(quest, nullptr);
    ASSERT_NE(quest->initialStep, nullptr);
    EXPECT_EQ(quest->state, Quest::StateInactive);
    // From x = -0.5 the camp is 100.5 units away, squared 10100.25, just over the limit of 10000.
    // The limit itself counts as near, as the next position shows.
    player.SetTransform(Vec3{-0.5f, 0, 0}, Quat(), Vec3{1, 1, 1});
    quest->Update(16);
    EXPECT_EQ(quest->state, Quest::StateInactive);
    // Exactly 100 units: squared distance 10000.
    player.SetTransform(Vec3{0, 0, 0}, Quat(), Vec3{1, 1, 1});
    quest->Update(16);
    EXPECT_EQ(quest->state, Quest::StateAvailable);
    EXPECT_EQ(quest->GetLocationPosition().x, 100.0f);
}

TEST_F(QuestTest, AtMostTwoOffersOfTheLimitedColour) {
    // Three limited quests and one of another colour give four candidates. The cap drops one
    // limited quest, so 3 offers remain, 2 of them limited, and the plain quest is always among
    // them.
    for (int32_t id : {101, 102, 103}) AddQuest(id, "Gold", OfferKeys(Quest::LimitedColor));
    AddQuest(104, "Plain", OfferKeys(5));
    Load();
    // The pick is random, so the cap is checked under several seeds; it must hold whichever
    // limited quests are drawn.
    for (int32_t seed : {1, 2, 3, 4, 5}) {
        SCOPED_TRACE(seed);
        for (Quest* quest : Quest::quests.Items()) {
            // The quests are shared by all seeds, so offers from the previous round are cleared.
            // Equal completions put no quest ahead of another, and the initialized flag keeps the
            // pick from treating them as new and seeding their counts.
            quest->offered = false;
            quest->completions = 0;
            quest->completionsInitialized = true;
        }
        RandomSeed(seed);
        Quest::PickRandomAvailableQuest();
        int limited = 0, offers = 0;
        for (Quest* quest : Quest::quests.Items()) {
            offers += quest->offered;
            limited += quest->offered && quest->questColor == Quest::LimitedColor;
        }
        EXPECT_EQ(offers, 3);
        EXPECT_EQ(limited, 2);
        EXPECT_TRUE(QuestById(104)->offered);
    }
}

TEST_F(QuestTest, ANewQuestSortsBeforeTheLeastCompletedOfItsColour) {
    // Colour 7: the least count is 4; colour 8: it is 0; colour 9 has no seeded quest.
    AddQuest(101, "Known", OfferKeys(7));
    AddQuest(102, "Worn", OfferKeys(7));
    AddQuest(103, "Fresh", OfferKeys(7));
    AddQuest(104, "Done", OfferKeys(8));
    AddQuest(105, "FreshToo", OfferKeys(8));
    AddQuest(106, "Alone", OfferKeys(9));
    Load();
    // Only these quests count as known. The new ones are seeded from the least count among known
    // quests of their own colour.
    const std::pair<int32_t, int32_t> seeded[] = {{101, 6}, {102, 4}, {104, 0}};
    for (const auto& [id, count] : seeded) {
        QuestById(id)->completions = count;
        QuestById(id)->completionsInitialized = true;
    }
    // For 103 the least count in colour 7 is 4, so it gets 3 and sorts first. For 105 the least is
    // 0 and the result stays at 0 instead of going to -1. 106 has nobody to compare with and keeps
    // the 11 it had. Each new quest has a colour of its own, so seeding one does not affect the
    // next.
    const std::pair<int32_t, int32_t> expected[] = {{103, 3}, {105, 0}, {106, 0}};
    for (const auto& [id, count] : expected) {
        SCOPED_TRACE(id);
        Quest* quest = QuestById(id);
        quest->completions = 11;
        quest->SeedCompletions();
        EXPECT_EQ(quest->completions, id == 106 ? 11 : count);
        EXPECT_TRUE(quest->isNew);
        EXPECT_TRUE(quest->completionsInitialized);
    }
}

// Lives outside the test so that the hook's lambda can reach it without a capture.
int newQuestsSeen = 0;

// The offer pick tells the game once about each quest it sees for the first time.
TEST_F(QuestTest, TheGameHearsOfEachNewQuestOnce) {
    AddQuest(101, "Known", OfferKeys(7));
    AddQuest(102, "Fresh", OfferKeys(7));
    AddQuest(103, "FreshToo", OfferKeys(8));
    Load();
    // Marked as already seen, so only the other two of the three quests are reported.
    QuestById(101)->completionsInitialized = true;
    newQuestsSeen = 0;
    Quest::gameHooks.newQuestSeen = [] { ++newQuestsSeen; };
    Quest::PickRandomAvailableQuest();
    EXPECT_EQ(newQuestsSeen, 2);
    Quest::PickRandomAvailableQuest();
    EXPECT_EQ(newQuestsSeen, 2) << "a seen quest is not new again";
    // The hook is static and the fixture does not clear it, so it must be removed here or later
    // tests would keep counting through it.
    Quest::gameHooks.newQuestSeen = nullptr;
}

TEST_F(QuestTest, TheProgressRecordComesBackAndDamagedOnesChangeNothing) {
    Keys keys = OfferKeys();
    AddQuest(101, "Hunt", keys.Int("numLevels", 3));
    Load();
    Quest* quest = QuestById(101);
    quest->level = 2;
    // A gap in the mask shows that the bits themselves are stored, not just a count of finished
    // levels.
    quest->completedLevels = 0b101;
    quest->unlockedLevels = 0b111;
    quest->completions = 7;
    quest->offered = true;
    MemoryStream written;
    EXPECT_EQ(quest->Save(written), 1);
    const ByteBuffer& bytes = written.GetBuffer();
    ASSERT_EQ(bytes.Size(), Quest::ProgressRecordSize);
    // Pins the stored layout: the low byte of the completed mask at 8 (0b101 is 0x05), the offered
    // flag at 24 and the completions from 25. Moving a field would make existing records read
    // wrongly.
    EXPECT_EQ(bytes.Data()[8], 0x05);
    EXPECT_EQ(bytes.Data()[24], 1);
    EXPECT_EQ(bytes.Data()[25], 7);

    // Zeroed so that the 2 and the 7 checked below can only come from the record.
    quest->level = 0;
    quest->completions = 0;
    MemLinkStream back(bytes, PooledString("MemLinkStream"));
    EXPECT_TRUE(quest->Load(back));
    EXPECT_EQ(quest->level, 2);
    EXPECT_EQ(quest->completedLevels, 0b101u);
    EXPECT_EQ(quest->completions, 7);

    // Cut short, or a level the quest does not have.
    std::vector<uint8_t> damaged(bytes.Data(), bytes.Data() + bytes.Size());
    // Byte 4 holds the level. With 3 levels the valid values are 0 to 2, so 3 is the first one out
    // of range.
    damaged[4] = 3;
    // Ten bytes end just after the start of the completed mask at byte 8; the full size leaves
    // only the bad level as a reason to refuse.
    for (size_t size : {size_t(10), damaged.size()}) {
        // 1 differs from both the saved 2 and the damaged 3, so a load that wrote the level before
        // refusing the record would show.
        quest->level = 1;
        MemoryStream stream(damaged.data(), uint32_t(size), PooledString("damaged"));
        EXPECT_FALSE(quest->Load(stream));
        EXPECT_EQ(quest->level, 1);
        EXPECT_EQ(quest->unlockedLevels & 1u, 1u);
    }
}

// Every quest at an interactible is its quest from the load on, not only the proximity ones;
// an offered quest is taken there once it has been offered, or with every quest unlocked.
TEST_F(QuestTest, AQuestAtAnInteractibleLinksItAtLoadAndAnOfferUnlocksIt) {
    level.AddType(InteractibleType, "interactible");
    level.Add(InteractibleType, 80, "Board", Keys(), ", \"position\": [10, 0, 0]");
    level.Add(InteractibleType, 81, "Post", Keys(), ", \"position\": [20, 0, 0]");
    // Replaces the camp as the location; each quest gets an interactible of its own.
    AddQuest(101, "Hunt", OfferKeys().Link("location", 80));
    AddQuest(102, "Haul", OfferKeys().Int("type", Quest::TypePlain).Link("location", 81));
    Load();
    Quest* offered = QuestById(101);
    Quest* plain = QuestById(102);
    auto* board = Find<Interactible>(world, 80);
    auto* post = Find<Interactible>(world, 81);
    ASSERT_TRUE(offered && plain && board && post);
    EXPECT_EQ(board->quest, offered);
    EXPECT_EQ(post->quest, plain);
    EXPECT_TRUE(post->IsUsable()) << "only offered quests wait for an offer";
    // Either flag alone would make the board usable, so both are cleared. CanStart still holds,
    // which shows that the missing offer, not the quest's state, is what blocks the board.
    offered->offered = false;
    offered->unlocked = false;
    ASSERT_TRUE(offered->CanStart());
    EXPECT_FALSE(board->IsUsable());
    Quest::allQuestsUnlocked = true;
    EXPECT_TRUE(board->IsUsable());
    // This switch is static and not reset by the fixture, so it goes back before the offer is
    // tested on its own.
    Quest::allQuestsUnlocked = false;
    // 101 is the only quest of the offered type here, so the random pick has to choose it.
    Quest::PickRandomAvailableQuest();
    EXPECT_TRUE(offered->offered);
    EXPECT_TRUE(board->IsUsable());
    offered->offered = false;
    EXPECT_TRUE(board->IsUsable()) << "the offer unlocked it for the level";
}

TEST_F(QuestTest, AMarkerAtAnInteractibleAboveThePlayersLevelShowsTheLevelNeeded) {
    level.AddType(InteractibleType, "interactible");
    level.Add(InteractibleType, 80, "Board", Keys(), ", \"position\": [10, 0, 0]");
    Keys keys = OfferKeys();
    AddQuest(101, "Hunt", keys.Link("location", 80));
    Load();
    Quest* quest = QuestById(101);
    auto* board = Find<Interactible>(world, 80);
    ASSERT_TRUE(quest && board);
    ASSERT_TRUE(quest->IsLocationInteractible());
    // The player's level must be below this for the requirement to fail.
    board->level = 4;
    EXPECT_FALSE(quest->IsLevelRequirementMet());
    // The debug switch counts every level requirement as met.
    Quest::allQuestsUnlocked = true;
    EXPECT_TRUE(quest->IsLevelRequirementMet());
    Quest::allQuestsUnlocked = false;
    // DrawMapMarker takes no renderer, yet its label arrives here, so this object must exist
    // before the first draw.
    TextRenderer text;
    quest->DrawMapMarker(40.6f, 60.0f, 1.0f, false);
    ASSERT_EQ(text.GetDrawnTexts().size(), 1u);
    const TextRenderer::DrawnText& label = text.GetDrawnTexts().front();
    // Levels are stored from 0 and shown from 1, so 4 reads as 5. The position is cut to whole
    // pixels, 40.6 to 40, and the label sits 19 above the marker's y: 60 gives 41.
    EXPECT_EQ(label.text, "5");
    EXPECT_EQ(label.x, 40);
    EXPECT_EQ(label.y, 41);
    EXPECT_EQ(label.font, 3);
    // Compact markers carry no label; a met level carries none either.
    quest->DrawMapMarker(40.0f, 60.0f, 1.0f, true);
    // Equal levels already meet the requirement.
    player.level = 4;
    EXPECT_TRUE(quest->IsLevelRequirementMet());
    quest->DrawMapMarker(40.0f, 60.0f, 1.0f, false);
    // Still the one label from the first call, so neither of the last two draws added any.
    EXPECT_EQ(text.GetDrawnTexts().size(), 1u);
}

TEST(QuestLabel, TheLockedLevelTextFormatsOneNumberOrTheNumberShowsBare) {
    TempDir dir;
    // Each label is for level 2 counted from 0, hence the 3. A text without a placeholder is used
    // as it stands, while one with anything other than a single number falls back to the bare
    // number.
    const struct {
        const char* text;
        const char* label;
    } cases[] = {
        {"Level %d", "Level 3"},
        {"%03d+", "003+"},
        {"Level", "Level"},
        // Texts that would read what was never passed are not formats here.
        {"%s", "3"},
        {"%d %d", "3"},
        {"%n", "3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TextPackWriter pack(1);
        // Entry 696 is the one LevelLabel reads; under another number the text would not be found.
        pack.SetText(0, 696, c.text);
        ASSERT_TRUE(pack.Save(dir.File("texts")));
        // LevelLabel finds the table without being handed it. The table ends with each pass, so
        // every case reads its own text and none is left for the last check.
        TextTable table;
        table.SetPackName(dir.File("texts").c_str());
        ASSERT_TRUE(table.Load(0));
        EXPECT_EQ(Quest::LevelLabel(2), c.label);
    }
    // No text table at all.
    EXPECT_EQ(Quest::LevelLabel(2), "3");
}

} // namespace
