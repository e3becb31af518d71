// What the player gets for a kill: coins, experience, the floating texts that show them, and
// the kill's tracking event.
#include "game/ai/Npc.h"

#include "engine/core/CheckedFormat.h"
#include "engine/core/TextTable.h"
#include "game/characters/NPCDef.h"
#include "game/characters/Player.h"
#include "game/quests/Inventory.h"
#include "scene/animation/AnimatedModelInstance.h"
#include "world/World.h"

#include <string>

namespace {

// Float-up styles of the money and the experience texts.
constexpr int32_t MoneyTextStyle = 4;
constexpr int32_t ExperienceTextStyle = 1;
// The player's level index is reported shifted by this.
constexpr int32_t LevelCodeBase = 3625;
constexpr int32_t ContextNoQuest = 14670;
constexpr int32_t ContextQuest = 14671;

} // namespace

std::string Npc::RewardText(int32_t textId, int32_t amount) {
    const TextTable* table = TextTable::GetInstance();
    const char* format = table ? table->GetText(textId) : nullptr;
    std::string out;
    // A text that is no format of one integer shows the bare number.
    if (!format || !CheckedFormat(out, format, "d", amount)) out = std::to_string(amount);
    return out;
}

Vec3 Npc::RewardPoint() const {
    if (const AnimatedModelInstance* m = GetModel())
        return {m->sphereCentre.x, m->sphereCentre.y, m->sphereCentre.z + m->sphereRadius};
    const Vec3* p = GetPosition();
    return p ? *p : Vec3{};
}

int32_t Npc::KillMoney() const {
    const auto* own = dynamic_cast<const NPCDef*>(definition);
    if (!own || own->numSouls < 1) return 0;
    if (!killedByHeadshot) return own->numSouls;
    return int32_t(float(own->numSouls) * own->headshotMultMoney);
}

int32_t Npc::KillExperience() const {
    const auto* own = dynamic_cast<const NPCDef*>(definition);
    if (!own) return 0;
    const int32_t xp = own->GetExperienceForLevel();
    return killedByHeadshot ? int32_t(float(xp) * own->headshotMultXp) : xp;
}

void Npc::GiveKillReward() {
    const Vec3 at = RewardPoint();
    const int32_t money = KillMoney();
    if (money > 0) {
        if (rewardHooks.floatText)
            rewardHooks.floatText(RewardText(MoneyText, money), at, MoneyTextStyle);
        if (Inventory* inventory = Inventory::GetInstance())
            inventory->AddMoney(money, Inventory::Coins);
    }
    const int32_t xp = KillExperience();
    if (xp > 0 && rewardHooks.floatText)
        rewardHooks.floatText(RewardText(ExperienceText, xp), at, ExperienceTextStyle);
    World* world = World::GetInstance();
    auto* player = world ? dynamic_cast<Player*>(world->GetPlayer()) : nullptr;
    // Even none or a loss reaches the player.
    if (player) player->AddExperience(xp, true);
    if (rewardHooks.sendKillEvent) {
        const int32_t levelCode = player ? player->level + LevelCodeBase : LevelCodeBase;
        const bool quest = rewardHooks.isQuestRunning && rewardHooks.isQuestRunning();
        rewardHooks.sendKillEvent(KillEventType, money, xp, levelCode,
                                  quest ? ContextQuest : ContextNoQuest);
    }
}
