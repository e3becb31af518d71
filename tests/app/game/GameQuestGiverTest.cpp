// A quest giver beside the player in the demo level, driven by Game frames: the interactible
// where an offered quest is given knows the quest, is the player's interaction while the quest
// can be taken, and is not while another main quest runs.
#include "game/objects/Interactible.h"
#include "game/quests/Quest.h"
#include "tests/app/game/DemoGameplayTest.h"

namespace {

class GameQuestGiverTest : public DemoGameplayTest {
protected:
    // An offered quest of the test's own, available and unlocked, given at location.
    struct OfferedQuest : Quest {
        explicit OfferedQuest(Entity* at) {
            type = TypeOffered;
            state = StateAvailable;
            unlocked = true;
            location = at;
        }
    };
};

} // namespace

TEST_F(GameQuestGiverTest, TheGiverIsNotUsableWhileAnotherMainQuestRuns) {
    const Vec3 at = *player->GetPosition();
    Interactible board;
    board.SetTransform(Vec3{at.x + 1.0f, at.y, at.z}, Quat{}, Vec3{1.0f, 1.0f, 1.0f});
    board.LoadProperties();
    board.SetUpdating(true);
    OfferedQuest hunt(&board), other(nullptr);
    // What the quest's load does with an interactible location.
    board.LinkQuest(&hunt);
    ASSERT_EQ(board.quest, &hunt);
    ASSERT_TRUE(board.questGiver);

    Frame();
    Frame();
    EXPECT_EQ(player->currentInteraction, static_cast<InteractionComponent*>(&board))
        << "the quest can be taken here";

    other.Start();
    ASSERT_EQ(Quest::runningMainQuest, &other);
    Frame();
    Frame();
    EXPECT_FALSE(board.IsUsable());
    EXPECT_EQ(player->currentInteraction, nullptr) << "another main quest runs";

    other.Stop();
    ASSERT_EQ(Quest::runningMainQuest, nullptr);
    Frame();
    Frame();
    EXPECT_EQ(player->currentInteraction, static_cast<InteractionComponent*>(&board));
    board.SetUpdating(false);
    player->currentInteraction = nullptr;
}
