// Over the demo level, the player using a corpse whose loot an active collection step wants:
// the use button hands the loot to the inventory once, and a full bag offers a slot per item.
#include "game/ai/Npc.h"
#include "game/characters/NPCDef.h"
#include "game/characters/Player.h"
#include "game/characters/PlayerController.h"
#include "game/quests/Inventory.h"
#include "game/quests/ItemDef.h"
#include "game/quests/ItemLoot.h"
#include "game/quests/QuestStep.h"
#include "game/quests/QuestStepCollection.h"
#include "gui/menus/Popup.h"
#include "tests/app/game/DemoGameTest.h"

#include <memory>

namespace {

class CorpseLootGameTest : public DemoGameTest {
protected:
    // A dead character of the level whose loot is the badge and the brick, both certain.
    struct Corpse : Npc {
        explicit Corpse(ItemDef* badge, ItemDef* brick) {
            definition = &def;
            InteractionComponent::Init(this, true);
            for (ItemDef* item : {badge, brick}) {
                auto entry = std::make_unique<ItemLoot>();
                entry->item = item;
                entry->chance = 100.0f;
                def.loot.push_back(std::move(entry));
            }
            LoadFromTemplate(&def);
            SetDeathStage(2);
        }
        NPCDef def;
    };
};

TEST_F(CorpseLootGameTest, TheUseButtonHandsTheLootOverOnceAndAFullBagOffersASlotPerItem) {
    ASSERT_GT(RunToPlay(), 0);
    auto* player = dynamic_cast<Player*>(World::GetInstance()->GetPlayer());
    Inventory* inventory = Inventory::GetInstance();
    Popup* popup = Popup::GetInstance();
    auto* use = PlayerController::hooks.useObject;
    ASSERT_TRUE(player && inventory && popup && use);
    ItemDef badge, brick;
    for (ItemDef* item : {&badge, &brick}) {
        item->itemType = ItemDef::TypePlain;
        item->stackSize = 1;
        inventory->RegisterItem(item);
    }
    // The quest step that wants the badge.
    QuestStepCollection collection;
    collection.items = {&badge};
    collection.counts = {2};
    QuestStep step;
    step.collection = &collection;
    step.ActivateCollection();
    ASSERT_TRUE(QuestStep::IsItemWanted(&badge));

    Corpse corpse(&badge, &brick);
    ASSERT_TRUE(corpse.IsDead());
    player->currentInteraction = &corpse;
    use(&corpse, false);
    Frame();
    EXPECT_EQ(inventory->GetItemCount(&badge), 1);
    EXPECT_EQ(inventory->GetItemCount(&brick), 1);
    player->currentInteraction = &corpse;
    use(&corpse, false);
    EXPECT_EQ(inventory->GetItemCount(&badge), 1) << "the loot is handed over once";

    // A full bag takes nothing from the next corpse and offers a slot for each item.
    Corpse full(&badge, &brick);
    for (int i = 0; i < 1000 && inventory->AddItem(&brick, false, false); ++i) {
    }
    player->currentInteraction = &full;
    use(&full, false);
    Frame();
    EXPECT_EQ(inventory->GetItemCount(&badge), 1);
    EXPECT_EQ(popup->GetKind(), Popup::KindItem);
    EXPECT_EQ(popup->GetCallbackTarget(), &full);
    EXPECT_EQ(popup->GetSlotCount(), 2);
    popup->ForgetCallbackTarget(&full);
    player->currentInteraction = nullptr;
}

} // namespace
