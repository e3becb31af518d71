// Over the demo level, the player using a character with nothing left to give: he turns to it
// and talks when its definition carries the dialogue flag, and greets it when it does not.
#include "game/ai/Npc.h"
#include "game/characters/NPCDef.h"
#include "game/characters/PlayerController.h"
#include "game/characters/actor/ActorStateCollection.h"
#include "game/characters/actor/ActorStateDef.h"
#include "tests/app/game/DemoGameplayTest.h"

namespace {

constexpr int32_t TalkAction = 92;
constexpr int32_t GreetAction = 93;

class GameDialogueOfferTest : public DemoGameplayTest {
protected:
    // A character of the level, dead and with nothing to give, of its own definition.
    struct Stranger : Npc {
        Stranger(bool talks, const Vec3& at) {
            def.hasDialogue = talks;
            definition = &def;
            InteractionComponent::Init(this, true);
            LoadFromTemplate(&def);
            SetTransform(at, Quat{}, Vec3{1.0f, 1.0f, 1.0f});
            SetDeathStage(2);
        }
        NPCDef def;
    };
};

TEST_F(GameDialogueOfferTest, ThePlayerTalksToACharacterWithTheFlagAndGreetsTheOthers) {
    auto* use = PlayerController::hooks.useObject;
    ActorStateCollection* machine = player->stateCollection;
    ASSERT_TRUE(use && machine);
    ASSERT_GE(machine->GetStateCount(), 3);
    // The two actions get states of their own in the player's machine, whatever the demo has.
    const auto saved = machine->actionTable;
    machine->actionTable[TalkAction] = machine->GetStateCount() - 1;
    machine->actionTable[GreetAction] = machine->GetStateCount() - 2;
    const Vec3 at = *player->GetPosition();
    struct Case {
        bool talks;
        int32_t action;
    } cases[] = {{true, TalkAction}, {false, GreetAction}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.talks ? "the flag" : "no flag");
        player->PlayAction(1);
        Frame();
        Stranger stranger(c.talks, Vec3{at.x + 1.5f, at.y, at.z});
        player->currentInteraction = &stranger;
        use(&stranger, false);
        EXPECT_TRUE(player->IsPlayingAction(c.action));
        EXPECT_FALSE(player->IsPlayingAction(c.talks ? GreetAction : TalkAction));
        EXPECT_EQ(player->currentInteraction, nullptr);
        Frame();
    }
    machine->actionTable = saved;
}

} // namespace
