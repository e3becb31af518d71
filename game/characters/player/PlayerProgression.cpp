// The player's levels, rested bonus, health regeneration and outfit bonus.
#include "engine/core/Saturate.h"
#include "game/characters/Player.h"
#include "game/characters/PlayerController.h"
#include "game/characters/PlayerDef.h"
#include "game/quests/AchievementManager.h"
#include "game/quests/Inventory.h"
#include "game/quests/ItemDef.h"
#include "game/quests/QuestLinker.h"
#include "platform/Clock.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

constexpr int32_t LevelUpEvent = 2697;
// The level-up event names the level by this offset from the 0-based level.
constexpr int32_t LevelUpEventLevelBase = 3625;
constexpr int32_t XpGainDisplayMs = 2000;
constexpr int32_t HealthGaugeAnimMs = 700;
// The rested bonus: nothing for the first hour away, then 2500 experience a day, a fixed amount
// from two days on, and never more than the pool holds.
constexpr int64_t RestedGraceSeconds = 3600;
constexpr int64_t RestedFullSeconds = 172800;
constexpr double RestedXpPerSecond = 0.028935185;
constexpr float RestedFullXp = 4895.833f;
constexpr float RestedPoolMax = 5000.0f;
constexpr int64_t MsPerSecond = 1000;

// A float truncated toward zero, saturated far inside int64; not a number gives 0.
int64_t TruncateSaturated(double value) {
    if (std::isnan(value)) return 0;
    constexpr double Limit = 9.0e18;
    return int64_t(std::clamp(value, -Limit, Limit));
}

// The difference a - b of two clock readings, saturated instead of wrapping.
int64_t SaturatingDifference(int64_t a, int64_t b) {
    int64_t d = 0;
    if (__builtin_sub_overflow(a, b, &d))
        return b < 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    return d;
}

const PlayerLevelTable& LevelsOf(const Player& player) {
    static const PlayerLevelTable none;
    const PlayerDef* def = player.GetPlayerDef();
    return def ? def->levels : none;
}

// An empty table counts as one level of zeros.
int32_t LastLevel(const PlayerLevelTable& levels) {
    return std::max(levels.GetCount(), 1) - 1;
}

float MaxHealthAt(const PlayerLevelTable& levels, int32_t level, int32_t bonus) {
    return (level < 0 ? 0.0f : levels.GetMaxHealth(level)) + float(bonus);
}

// A quest played in its own level holds every regeneration.
bool RegenerationSuspended() {
    return QuestLinker::questLevelState == QuestLinker::QuestLevelPlaying;
}

void ShowExperienceGain(int32_t amount) {
    PlayerController* controller = PlayerController::GetInstance();
    if (!controller) return;
    controller->xpGainValue = amount;
    controller->xpGainDisplayMs = XpGainDisplayMs;
    controller->xpGainElapsedMs = 0;
}

} // namespace

void Player::AddExperience(int32_t amount, bool usePool) {
    int64_t gain = amount;
    // Only gains draw on the pool: a loss would otherwise refill it.
    if (usePool && bonusXpPool > 0 && gain > 0) {
        const int64_t covered = std::min<int64_t>(gain, bonusXpPool);
        bonusXpPool -= int32_t(covered);
        gain += covered;
    }
    const PlayerLevelTable& levels = LevelsOf(*this);
    // Each completed level carries its rest into the next one, undoubled.
    for (;;) {
        experience = ClampToInt32(int64_t(experience) + gain);
        ShowExperienceGain(ClampToInt32(gain));
        const int32_t need = levels.GetExperience(level);
        if (experience < need) return;
        if (level >= LastLevel(levels)) {
            experience = need;
            return;
        }
        gain = int64_t(experience) - need;
        LevelUp(1);
    }
}

void Player::LevelUp(int32_t levels) {
    const PlayerLevelTable& table = LevelsOf(*this);
    level = int32_t(std::clamp<int64_t>(int64_t(level) + levels, 0, LastLevel(table)));
    experience = 0;
    maxHealth = MaxHealthAt(table, level, maxHealthBonus);
    Heal(maxHealth - health);
    const int32_t before = energy;
    energy = maxEnergy = table.GetMaxEnergy(level);
    if (energy > before) energyRefillMs = EnergyRefillPeriodMs;
    if (Inventory* inventory = Inventory::GetInstance()) inventory->AddMoney(1, Inventory::Cash);
    if (AchievementManager* achievements = AchievementManager::GetInstance())
        achievements->OnLevelUp(level);
    if (hooks.announceLevelUp) hooks.announceLevelUp();
    if (hooks.saveCommon) hooks.saveCommon();
    const int32_t timerSeconds = hooks.restartLevelUpTimer ? hooks.restartLevelUpTimer() : 0;
    if (hooks.sendTrackingEvent)
        hooks.sendTrackingEvent(LevelUpEvent, level + LevelUpEventLevelBase, timerSeconds, 1);
}

void Player::AddRestedBonus(int64_t sinceSeconds) {
    // A clock that went back gives a negative absence: no bonus.
    const int64_t away = SaturatingDifference(ReadWallClock().seconds, sinceSeconds);
    float bonus = RestedFullXp;
    if (away < RestedFullSeconds) {
        if (away <= RestedGraceSeconds) return;
        bonus = float(double(away - RestedGraceSeconds) * RestedXpPerSecond);
    }
    bonusXpPool = int32_t(std::min(float(bonusXpPool) + bonus, RestedPoolMax));
}

void Player::AddMaxHealth(int32_t amount) {
    maxHealthBonus = ClampToInt32(int64_t(maxHealthBonus) + amount);
    maxHealth = MaxHealthAt(LevelsOf(*this), level, maxHealthBonus);
    Heal(maxHealth - health);
}

void Player::Heal(float amount) {
    if (PlayerController* controller = PlayerController::GetInstance()) {
        controller->healthGaugeStart = controller->healthGaugeValue;
        controller->healthGaugeAnimMs = HealthGaugeAnimMs;
    }
    DamageReceiver::AddHealth(amount);
}

void Player::UpdateRegeneration() {
    // The saved record keeps the time in 32 bits.
    const int32_t now = ClampToInt32(ReadWallClock().seconds);
    if (RegenerationSuspended() || GetHealthRatio() >= 1.0f) {
        lastRegenTime = now;
        return;
    }
    const PlayerDef* def = GetPlayerDef();
    const int64_t delay = def ? std::max(def->regenDelayMs, 0) : 0;
    const float speed = def ? def->regenSpeed : 0.0f;
    // Days away or a clock set back: the gap saturates, and a gap of no whole second (also one
    // that goes back) counts as this frame.
    const int64_t seconds = SaturatingDifference(now, lastRegenTime);
    int64_t elapsedMs =
        std::clamp<int64_t>(seconds, -1, std::numeric_limits<int32_t>::max()) * MsPerSecond;
    if (elapsedMs <= 1) elapsedMs = std::max<int64_t>(TruncateSaturated(frameMs), 0);
    const int64_t accum = std::min<int64_t>(std::max(regenAccumMs, 0) + elapsedMs,
                                            std::numeric_limits<int32_t>::max());
    lastRegenTime = now;
    if (accum <= delay) {
        regenAccumMs = int32_t(accum);
        return;
    }
    regenAccumMs = int32_t(delay);
    // Without a positive speed nothing heals.
    if (speed > 0.0f) Heal(speed * 0.001f * float(accum - delay));
}

bool Player::IsRegenerating() const {
    const PlayerDef* def = GetPlayerDef();
    const int32_t delay = def ? def->regenDelayMs : 0;
    return !RegenerationSuspended() && GetHealthRatio() < 1.0f && regenAccumMs >= delay;
}

int32_t Player::GetMsToFullHealth() const {
    const PlayerDef* def = GetPlayerDef();
    // Health that never regenerates has no time to full health.
    if (!def || !(def->regenSpeed > 0.0f)) return 0;
    const int64_t healMs =
        TruncateSaturated(double(maxHealth - health) / def->regenSpeed * double(MsPerSecond));
    return ClampToInt32(int64_t(def->regenDelayMs) +
                        std::clamp<int64_t>(healMs, INT32_MIN, INT32_MAX) - regenAccumMs);
}

int32_t Player::GetOutfitBonus() const {
    const Inventory* inventory = Inventory::GetInstance();
    if (!inventory) return 0;
    int64_t sum = 0;
    for (const Inventory::Entry& entry : inventory->GetEntries()) {
        const ItemDef* item = entry.item;
        if (!item || entry.owned <= 0 || item->itemType != ItemDef::TypeOutfit) continue;
        // An item of a slot the player has not is worn nowhere.
        if (item->outfitSlot < 0 || item->outfitSlot >= OutfitSlotCount) continue;
        if (item->outfitPart != outfitParts[item->outfitSlot]) continue;
        sum = TruncateSaturated(double(float(sum) + item->bonus));
    }
    return ClampToInt32(sum);
}
