// What the game installs for the interactions over the demo level: the use button and the
// second use key reach the current interaction, and reaching a quest's place clears the
// gameplay state's step and linked quest.
#include "game/characters/Player.h"
#include "game/characters/PlayerController.h"
#include "game/objects/InteractionComponent.h"
#include "game/quests/QuestLinker.h"
#include "game/quests/QuestStep.h"
#include "tests/app/game/DemoGameTest.h"
#include "world/WorldObject.h"

#include <vector>

namespace {

// A usable object that counts its uses.
class UseCounter : public WorldObject, public InteractionComponent {
public:
    UseCounter() { Init(this, false); }
    void Interact() override { ++uses; }
    void OnKey(int32_t key) override { keys.push_back(key); }
    int uses = 0;
    std::vector<int32_t> keys;
};

class InteractionHooksTest : public DemoGameTest {};

TEST_F(InteractionHooksTest, TheUseKeysReachTheCurrentInteractionOnly) {
    ASSERT_GT(RunToPlay(), 0);
    auto* player = dynamic_cast<Player*>(World::GetInstance()->GetPlayer());
    ASSERT_NE(player, nullptr);
    auto* use = PlayerController::hooks.useObject;
    ASSERT_NE(use, nullptr);
    UseCounter spot, other;
    player->currentInteraction = &spot;
    use(&spot, false);
    use(&spot, true);
    // An object that is not the current interaction's owner is not used.
    use(&other, false);
    use(nullptr, true);
    EXPECT_EQ(spot.uses, 1);
    EXPECT_EQ(spot.keys, std::vector<int32_t>{InteractionComponent::SecondUseKey});
    EXPECT_EQ(other.uses, 0);
    player->currentInteraction = nullptr;
    use(&spot, false);
    EXPECT_EQ(spot.uses, 1);
}

TEST_F(InteractionHooksTest, ReachingAQuestsPlaceClearsTheStepAndTheLinkedQuest) {
    ASSERT_GT(RunToPlay(), 0);
    GS_GamePlay* gameplay = GS_GamePlay::GetInstance();
    ASSERT_NE(gameplay, nullptr);
    const InteractionGameHooks& hooks = InteractionComponent::gameHooks;
    ASSERT_NE(hooks.clearCurrentStep, nullptr);
    ASSERT_NE(hooks.clearLinkedQuest, nullptr);
    QuestStep step;
    QuestLinker linker;
    gameplay->currentQuestStep = &step;
    gameplay->linkedQuestLinker = &linker;
    hooks.clearCurrentStep();
    EXPECT_EQ(gameplay->currentQuestStep, nullptr);
    EXPECT_EQ(gameplay->linkedQuestLinker, &linker);
    hooks.clearLinkedQuest();
    EXPECT_EQ(gameplay->linkedQuestLinker, nullptr);
}

} // namespace
