// What the game installs for the interactions over the demo level: the use button and the
// second use key reach the current interaction, and reaching a quest's place clears the
// gameplay state's step and linked quest.
#include "game/characters/Player.h"
#include "game/characters/PlayerController.h"
#include "game/objects/InteractionComponent.h"
#include "game/quests/Quest.h"
#include "game/quests/QuestLinker.h"
#include "game/quests/QuestStep.h"
#include "game/script/EntityScriptHooks.h"
#include "tests/app/game/DemoGameTest.h"
#include "world/WorldObject.h"

#include <algorithm>
#include <vector>

namespace {

// The quest's script event that its acceptance fires.
constexpr int32_t OnVisibilityEvent = 31;

// A usable object that counts its uses.
class UseCounter : public WorldObject, public InteractionComponent {
public:
    UseCounter() { Init(this, false); }
    void Interact() override { ++uses; }
    void OnKey(int32_t key) override { keys.push_back(key); }
    int uses = 0;
    std::vector<int32_t> keys;
};

// A place that is usable every step, as a step's location is.
class Place : public WorldObject, public InteractionComponent {
public:
    Place() { Init(this, false); }
    using InteractionComponent::Update;
    void Update(uint32_t elapsedMs) override {
        WorldObject::Update(elapsedMs);
        InteractionComponent::Update();
    }
};

class InteractionHooksTest : public DemoGameTest {};

// A step started while the player follows a map route waits as the gameplay state's current
// step; walking up to its quest's place starts the accepted quest (its visibility event), lets
// the step go from the gameplay state and begins it, and the place is not made current.
TEST_F(InteractionHooksTest, ReachingTheWaitingStepsPlaceStartsTheAcceptedQuestAndTheStep) {
    ASSERT_GT(RunToPlay(), 0);
    GS_GamePlay* gameplay = GS_GamePlay::GetInstance();
    auto* player = dynamic_cast<Player*>(World::GetInstance()->GetPlayer());
    ASSERT_TRUE(gameplay && player);
    const Vec3 at = *player->GetPosition();
    Place place;
    place.SetTransform(Vec3{at.x + 1.0f, at.y, at.z}, Quat{}, Vec3{1.0f, 1.0f, 1.0f});
    Quest quest;
    quest.location = &place;
    quest.scriptHooks = std::make_unique<EntityScriptHooks>(nullptr);
    quest.scriptHooks->Bind(&quest);
    QuestLinker linker;
    linker.quest = &quest;
    QuestStep step;
    step.quest = &quest;
    gameplay->questPanelLinker = &linker;
    gameplay->offerAccepted = true;
    gameplay->saveOnAccept = false;
    gameplay->SetCurrentStep(&step);
    place.SetUpdating(true);

    Frame();
    EXPECT_EQ(gameplay->currentQuestStep, nullptr);
    EXPECT_EQ(step.state, QuestStep::StateActive);
    EXPECT_NE(player->currentInteraction, static_cast<InteractionComponent*>(&place));
    const auto& fired = quest.scriptHooks->GetFired();
    EXPECT_EQ(std::count_if(fired.begin(), fired.end(),
                            [](const EntityScriptHooks::FiredEvent& e) {
                                return e.event == OnVisibilityEvent;
                            }),
              1)
        << "the accepted quest's visibility event";

    place.SetUpdating(false);
    quest.Stop();
    gameplay->questPanelLinker = nullptr;
    gameplay->offerAccepted = false;
}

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
