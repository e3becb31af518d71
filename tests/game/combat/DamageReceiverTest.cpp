// Damage intake on characters: the fixed formula, damage numbers and headshot texts from the
// text table (hostile ones included), the outfit bonus, pain sounds, the no-death rule, damage
// over time, shot ids, invulnerability, hit reactions and the saved health.
#include "game/combat/DamageReceiver.h"
#include "engine/core/MemoryStream.h"
#include "engine/core/TextTable.h"
#include "game/ai/Npc.h"
#include "game/characters/NPCDef.h"
#include "game/characters/Player.h"
#include "game/characters/PlayerController.h"
#include "game/characters/PlayerDef.h"
#include "game/characters/Vehicle.h"
#include "game/combat/Damage.h"
#include "game/combat/WeaponDef.h"
#include "game/combat/WeaponInstance.h"
#include "game/combat/projectileDef.h"
#include "game/quests/AchievementManager.h"
#include "game/quests/Inventory.h"
#include "game/quests/ItemDef.h"
#include "gui/FloatingTextManager.h"
#include "gui/GuiSettings.h"
#include "gui/hud/Minimap.h"
#include "sound/SoundManager.h"
#include "tests/support/PlayedSounds.h"
#include "tests/support/TempDir.h"
#include "tools/lib/StreamWriter.h"
#include "tools/lib/TextPackWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// The texts of the damage number and the two headshots.
void LoadTexts(TextTable& table, const TempDir& dir, const std::string& number) {
    // The pack is written to disk and read back through the table, so the tests use the same
    // loading path as real texts. The asserts leave only this function, and a caller carries on
    // after a failure.
    TextPackWriter texts(1);
    texts.SetText(0, DamageReceiver::DamageNumberText, number);
    texts.SetText(0, DamageReceiver::HeadshotText, "Headshot!");
    texts.SetText(0, DamageReceiver::HeadshotKillText, "Headshot kill!");
    ASSERT_TRUE(texts.Save(dir.File("texts")));
    table.SetPackName(PooledString(dir.File("texts").c_str()));
    ASSERT_TRUE(table.Load(0));
}

class DamageReceiverTest : public ::testing::Test {
protected:
    void SetUp() override {
        LoadTexts(texts, dir, "-%d");
        npc.InitDamage(100.0f, 1, &npc);
        player.InitDamage(100.0f, 1, &player);
        playerDef.deadSound = PooledString("dead");
        playerDef.bigHurtSound = PooledString("big");
        playerDef.smallHurtSound = PooledString("small");
        // Both limits are percentages of the maximum health; with a maximum of 100 they equal the
        // amounts 30 and 5.
        playerDef.bigHurtPercent = 30;
        playerDef.smallHurtPercent = 5;
        player.definition = &playerDef;
    }
    // Resets what outlives the fixture: the no-death hook, the settings, the minimap instance and
    // the static receiver list. Deleting the minimap does nothing when none exists.
    void TearDown() override {
        DamageReceiver::noDeathFlag = nullptr;
        GetGuiSettings().playerInvulnerable = false;
        delete Minimap::GetInstance();
        DamageReceiver::receivers.ClearAll();
    }
    // Every amount the same, factors 1, no duration, hit id -1.
    static void Even(Damage& d, float each) {
        d.hitId = -1;
        d.Piercing = d.Kinetic = d.Energy = d.Warp = d.Blast = d.Heat = d.Frost = each;
    }
    // Overwrites every amount and the hit id, so a test that wants an id has to set it after this
    // call.
    static void Kinetic(Damage& d, float amount) {
        Even(d, 0.0f);
        d.Kinetic = amount;
    }
    // One kinetic hit without part or weapon.
    static int32_t Hit(DamageReceiver& r, float amount, Entity* attacker = nullptr) {
        // ApplyDamage clears the hit id and duration of the damage it is given, so each hit starts
        // from a new one.
        Damage d;
        Kinetic(d, amount);
        return r.ApplyDamage(attacker, d, false, nullptr);
    }
    // The texts shown, in slot order.
    std::vector<std::string> Shown() const {
        std::vector<std::string> shown;
        for (size_t i = 0; i < FloatingTextManager::SlotCount; ++i)
            if (floating.GetSlot(i).style != FloatingTextManager::Free)
                shown.push_back(floating.GetSlot(i).text.c_str());
        return shown;
    }
    // Makes part 0 the one last hit. Tests that want its factor to count pass true as the third
    // argument of ApplyDamage, which Hit does not.
    static void Head(DamageReceiver& r, float factor) {
        r.parts.resize(1);
        r.parts[0].damageFactor = factor;
        r.lastHitPart = 0;
    }

    TempDir dir;
    TextTable texts;
    FloatingTextManager floating;
    AchievementManager achievements;
    SoundManager sounds;
    // Declared after the sound manager it listens to, as the controller is after its player:
    // members are built in this order and destroyed in reverse.
    PlayedSounds played{sounds};
    Npc npc;
    Player player;
    PlayerDef playerDef;
    PlayerController controller{&player};
};

} // namespace

TEST_F(DamageReceiverTest, SevenEqualAmountsTakeTheirSumAndShowIt) {
    Damage d;
    Even(d, 10.0f);
    EXPECT_EQ(npc.ApplyDamage(nullptr, d, true, nullptr), 0);
    EXPECT_FLOAT_EQ(npc.health, 30.0f);
    // The seven types add up to one number, 7 x 10 = 70, and not to seven texts.
    EXPECT_EQ(Shown(), std::vector<std::string>{"-70"});
    // Both factors scale every type alike.
    Damage half;
    Even(half, 1.0f);
    // 7 x 1 x 0.5 x 2 = 7, which takes the health from 30 to 23.
    half.hitFactor = 0.5f;
    half.attackerFactor = 2.0f;
    npc.ApplyDamage(nullptr, half, true, nullptr);
    EXPECT_FLOAT_EQ(npc.health, 23.0f);
}

TEST_F(DamageReceiverTest, TheNumberIsRoundedAndNoneIsShownBelowOne) {
    // The limit of one is tested before rounding: 0.9 would round to 1 but shows nothing. A half
    // rounds up, so 2.5 shows 3.
    const struct {
        float amount;
        const char* shown;
    } cases[] = {{0.4f, nullptr}, {0.9f, nullptr}, {2.5f, "-3"}, {2.49f, "-2"}, {1.0f, "-1"}};
    // The player's hits show no number.
    Hit(player, 20.0f);
    EXPECT_TRUE(Shown().empty());
    for (const auto& c : cases) {
        Npc target;
        target.InitDamage(100.0f, 1, &target);
        // A manager made here takes over from the fixture's, so each case starts with empty slots
        // and its number lands in slot 0. Its name hides the text table, which stays in use for
        // the format.
        FloatingTextManager texts;
        Hit(target, c.amount);
        // The health loses the exact amount; the rounding is for display only.
        EXPECT_NEAR(target.health, 100.0f - c.amount, 1e-4f) << c.amount;
        const std::string first = texts.GetSlot(0).text.c_str();
        EXPECT_EQ(first, c.shown ? c.shown : "") << c.amount;
    }
}

TEST_F(DamageReceiverTest, AHostileNumberTextShowsTheBareNumber) {
    // The text comes from a data file and must not reach a formatter unchecked: "%s" would read
    // the number as a pointer and "%d %d" a second argument that was never passed. One %d, with a
    // width or beside %%, is accepted, a text with no placeholder is shown as it is, and anything
    // else falls back to the bare number.
    const struct {
        const char* text;
        const char* shown;
    } cases[] = {{"%s", "12"},
                 {"%n", "12"},
                 {"%d %d", "12"},
                 {"%x", "12"},
                 {"%d points", "12 points"},
                 {"%5d", "   12"},
                 {"%d%%", "12%"},
                 {"no number", "no number"}};
    for (const auto& c : cases) {
        TempDir other;
        TextTable table;
        LoadTexts(table, other, c.text);
        Npc target;
        target.InitDamage(100.0f, 1, &target);
        FloatingTextManager shown;
        Hit(target, 12.0f);
        EXPECT_STREQ(shown.GetSlot(0).text.c_str(), c.shown) << c.text;
    }
}

TEST_F(DamageReceiverTest, TheOutfitBonusLowersThePlayersLoss) {
    // The hat worn in slot 1 as part 2 gives its bonus.
    Inventory inventory;
    ItemDef hat;
    hat.itemType = ItemDef::TypeOutfit;
    hat.outfitSlot = 1;
    hat.outfitPart = 2;
    hat.bonus = 25.0f;
    inventory.AddEntry({&hat, 1});
    // The worn part has to match both the item's slot and its part number for the bonus to count.
    player.outfitParts[1] = 2;
    Hit(player, 40.0f);
    // A bonus of 25 takes a quarter off the hit: 40 becomes 30, and the controller is told the
    // reduced amount as well.
    EXPECT_FLOAT_EQ(player.health, 70.0f);
    EXPECT_EQ(controller.hitIndicatorCount, 1);
    EXPECT_FLOAT_EQ(controller.lastHitAmount, 30.0f);
    // No attacker: every damage indicator, at 50 plus the loss's share of the maximum health.
    for (float value : controller.hitIndicators)
        EXPECT_FLOAT_EQ(value, 50.0f + 50.0f * 30.0f / player.maxHealth);
    // An NPC wears no outfit of the player's.
    Hit(npc, 40.0f);
    EXPECT_FLOAT_EQ(npc.health, 60.0f);
}

// The first case dies exactly at zero: 20 x 1.5 = 30. The last one dies too, but a factor of 1
// makes it a plain kill without a headshot text.
TEST_F(DamageReceiverTest, APartAboveOneMakesAHeadshotWithItsText) {
    const struct {
        float factor;
        float health;
        const char* shown;
        bool killedByHeadshot;
    } cases[] = {{1.5f, 30.0f, "Headshot kill!", true},
                 {1.5f, 100.0f, "Headshot!", false},
                 {1.0f, 20.0f, nullptr, false}};
    for (const auto& c : cases) {
        Npc target;
        target.InitDamage(c.health, 1, &target);
        Head(target, c.factor);
        FloatingTextManager shown;
        Damage d;
        Kinetic(d, 20.0f);
        const int32_t killed = target.ApplyDamage(&player, d, true, nullptr);
        EXPECT_EQ(killed, c.health <= 20.0f * c.factor ? 1 : 0);
        // Slot 0 already holds the damage number, so the headshot text is the second one shown.
        EXPECT_STREQ(shown.GetSlot(1).text.c_str(), c.shown ? c.shown : "") << c.factor;
        EXPECT_EQ(target.killedByHeadshot, c.killedByHeadshot);
    }
}

TEST_F(DamageReceiverTest, TenHeadshotKillsInARowUnlockTheAchievementAndAPlainKillEndsTheRow) {
    // A new target is used each time because a victim already dead could not give another kill.
    // The factor of 2 turns 10 into 20, enough for its health of 10.
    const auto headshotKill = [&] {
        Npc target;
        target.InitDamage(10.0f, 1, &target);
        Head(target, 2.0f);
        Damage d;
        Kinetic(d, 10.0f);
        ASSERT_EQ(target.ApplyDamage(&player, d, true, nullptr), 1);
        EXPECT_TRUE(achievements.headshotPending);
        EXPECT_EQ(achievements.headshotWindowMs, DamageReceiver::HeadshotWindowMs);
        // The window runs out after 200 ms.
        achievements.UpdateHeadshotNotice(200);
        EXPECT_TRUE(achievements.headshotPending);
        achievements.UpdateHeadshotNotice(40);
        EXPECT_FALSE(achievements.headshotPending);
    };
    for (int i = 0; i < 9; ++i) headshotKill();
    EXPECT_EQ(achievements.headshotsInARow, 9);
    // Stands in for a kill without a headshot. The next update sees it and sets the row of nine
    // back to zero, so the following loop needs all ten again.
    achievements.plainKillPending = true;
    achievements.UpdateHeadshotNotice(40);
    EXPECT_EQ(achievements.headshotsInARow, 0);
    for (int i = 0; i < 10; ++i) headshotKill();
    EXPECT_TRUE(achievements.IsUnlocked(AchievementManager::HeadshotsInARowAchievement));

    // A kill by someone else tells the manager nothing.
    AchievementManager fresh;
    Npc other;
    other.InitDamage(10.0f, 1, &other);
    Head(other, 2.0f);
    Damage d;
    Kinetic(d, 10.0f);
    other.ApplyDamage(&npc, d, true, nullptr);
    EXPECT_FALSE(fresh.headshotPending);
}

TEST_F(DamageReceiverTest, NoDeathKeepsThePlayerAtOneWithoutTheDeathSound) {
    bool noDeath = true;
    // The hook is a function without captures, so a static pointer leads it to the local switch.
    // Clearing the switch further down works without setting the hook again.
    static bool* flag = nullptr;
    flag = &noDeath;
    DamageReceiver::noDeathFlag = [] { return *flag; };
    EXPECT_EQ(Hit(player, 150.0f), 0);
    EXPECT_FLOAT_EQ(player.health, 1.0f);
    // The player survives with a loss of 99, far above 30 percent, so the hurt sound plays in
    // place of the death sound.
    EXPECT_EQ(played.Labels(), std::vector<std::string>{"big"});
    // The NPCs die as ever.
    EXPECT_EQ(Hit(npc, 150.0f), 1);
    EXPECT_EQ(npc.health, 0.0f);

    noDeath = false;
    played.Clear();
    // Only one point of health is left here. The kill plays the death sound alone, with no hurt
    // sound beside it.
    EXPECT_EQ(Hit(player, 150.0f), 1);
    EXPECT_EQ(player.health, 0.0f);
    EXPECT_EQ(played.Labels(), std::vector<std::string>{"dead"});
}

TEST_F(DamageReceiverTest, PainSoundsFollowTheShareOfTheMaximum) {
    // "NONE" means that no sound is set, so a hit in the small range, such as 6, stays silent.
    playerDef.smallHurtSound = PooledString("NONE");
    const struct {
        float amount;
        const char* sound;
    } cases[] = {{31.0f, "big"}, {30.0f, nullptr}, {6.0f, nullptr}, {5.0f, nullptr}};
    // The limit itself does not count: 31 is above 30 percent and sounds, 30 is not.
    for (const auto& c : cases) {
        player.health = 100.0f;
        played.Clear();
        Hit(player, c.amount);
        EXPECT_EQ(played.Labels().size(), c.sound ? 1u : 0u) << c.amount;
    }
    // The horse the player rides hurts the player's voice, by the player's maximum.
    Vehicle horse;
    // The loss of 40 is 4 percent of the horse's health but 40 percent of the player's, so the big
    // sound proves which maximum is used.
    horse.InitDamage(1000.0f, 1, &horse);
    player.ridden = &horse;
    played.Clear();
    Hit(horse, 40.0f);
    EXPECT_EQ(played.Labels(), std::vector<std::string>{"big"});
    // The horse is a local that ends before the player does, so the pointer must not outlast it.
    player.ridden = nullptr;
}

TEST_F(DamageReceiverTest, TheSettingsSwitchSparesOnlyThePlayer) {
    GetGuiSettings().playerInvulnerable = true;
    EXPECT_EQ(Hit(player, 40.0f), 0);
    EXPECT_EQ(player.health, 100.0f);
    Hit(npc, 40.0f);
    EXPECT_EQ(npc.health, 60.0f);
}

TEST_F(DamageReceiverTest, DamageOverTimeTakesTheWholeAmountWithTheFactorsOfItsHit) {
    Damage poison;
    Even(poison, 10.0f);
    poison.durationMs = 2000;
    poison.hitFactor = 0.5f;
    // A damage with a duration takes nothing at once. The receiver starts its own running copy and
    // sets the caller's duration to 0.
    EXPECT_EQ(npc.ApplyDamage(nullptr, poison, false, nullptr), 0);
    EXPECT_EQ(npc.health, 100.0f);
    EXPECT_EQ(poison.durationMs, 0);
    // The caller restores the template's rest values; the running damage keeps its own.
    poison.hitFactor = 1.0f;
    int32_t ticks = 0;
    // The limit of 100 only keeps a damage that never ends from hanging the test.
    while (npc.GetDamageOverTime() && ticks < 100) {
        EXPECT_EQ(npc.UpdateDamageOverTime(), 0);
        ++ticks;
    }
    EXPECT_EQ(ticks, 2000 / DamageReceiver::DamageStepMs());
    EXPECT_NEAR(npc.health, 65.0f, 1e-3f);
    // With nothing running, an update is allowed and reports no kill.
    EXPECT_EQ(npc.UpdateDamageOverTime(), 0);

    // A tick that kills ends it at once.
    Damage strong;
    Kinetic(strong, 1000.0f);
    strong.durationMs = 400;
    npc.ApplyDamage(nullptr, strong, false, nullptr);
    // The first step already takes more than the 65 left. The kill is reported by the update, and
    // the rest of the 1000 is dropped with the running damage.
    EXPECT_EQ(npc.UpdateDamageOverTime(), 1);
    EXPECT_EQ(npc.GetDamageOverTime(), nullptr);
}

TEST_F(DamageReceiverTest, NoDeathPausesOnlyThePlayersDamageOverTime) {
    DamageReceiver::noDeathFlag = [] { return true; };
    Damage poison;
    Kinetic(poison, 50.0f);
    // 80 ms are over after two steps, which is why the loop below runs twice.
    poison.durationMs = 80;
    player.ApplyDamage(nullptr, poison, false, nullptr);
    Damage npcPoison;
    Kinetic(npcPoison, 50.0f);
    npcPoison.durationMs = 80;
    npc.ApplyDamage(nullptr, npcPoison, false, nullptr);
    for (int i = 0; i < 2; ++i) {
        player.UpdateDamageOverTime();
        npc.UpdateDamageOverTime();
    }
    EXPECT_EQ(player.health, 100.0f);
    // The time runs on while the loss is held back, so the player's damage ends on schedule
    // instead of waiting for the rule to be lifted.
    EXPECT_EQ(player.GetDamageOverTime(), nullptr);
    EXPECT_NEAR(npc.health, 50.0f, 1e-3f);
}

TEST_F(DamageReceiverTest, AShotIdHitsOnceAndIdsOutsideTheSetAlwaysPass) {
    // The set holds the ids 0 to 127, and both ends are tried here. Each id passes once and is
    // refused after its hit.
    for (int32_t id : {5, 127, 0}) {
        Damage d;
        Kinetic(d, 1.0f);
        d.hitId = id;
        EXPECT_TRUE(npc.CanBeHitBy(id));
        npc.ApplyDamage(nullptr, d, false, nullptr);
        // The id is used up in the caller's damage, so a caller that hits several receivers has to
        // set it again for each.
        EXPECT_EQ(d.hitId, -1);
        EXPECT_FALSE(npc.CanBeHitBy(id)) << id;
    }
    // 128 is the first id past the set. Ids outside it are never recorded, and looking them up
    // must not reach beyond the set's ends, so they pass every time.
    for (int32_t id : {200, 128, -1, -200}) {
        Damage d;
        Kinetic(d, 1.0f);
        d.hitId = id;
        npc.ApplyDamage(nullptr, d, false, nullptr);
        EXPECT_TRUE(npc.CanBeHitBy(id)) << id;
    }
}

TEST_F(DamageReceiverTest, AnInvulnerableReceiverRecordsTheShotAndDropsItsDuration) {
    npc.isInvulnerable = true;
    Damage d;
    Kinetic(d, 50.0f);
    d.hitId = 9;
    d.durationMs = 1000;
    EXPECT_EQ(npc.ApplyDamage(nullptr, d, false, nullptr), 0);
    EXPECT_EQ(npc.health, 100.0f);
    // The shot is recorded although it took nothing, so the same shot cannot hurt this receiver
    // once it is vulnerable again.
    EXPECT_FALSE(npc.CanBeHitBy(9));
    // The duration is cleared on this path too, or it would stay in the caller's damage for its
    // next use.
    EXPECT_EQ(d.durationMs, 0);
    EXPECT_EQ(npc.GetDamageOverTime(), nullptr);
}

TEST_F(DamageReceiverTest, AWeaponAppliesTheGroupExtraTheUpgradeAndTheTracerTint) {
    projectileDef tracer;
    tracer.projectileType = 0;
    WeaponDef gun;
    gun.primaryProjectile = &tracer;
    // The extra of group 0 applies to this NPC, which has no definition: 10 x 1.5 = 15, leaving
    // 85.
    gun.extraDamage[0] = 1.5f;
    WeaponInstance slot;
    slot.definition = &gun;
    Damage d;
    Kinetic(d, 10.0f);
    npc.ApplyDamage(&player, d, false, &slot);
    EXPECT_FLOAT_EQ(npc.health, 85.0f);
    EXPECT_EQ(controller.hudRgb, DamageReceiver::TracerHitRgb);

    // Another type's projectile, or an NPC's shot, leaves the HUD alone; the player has no group.
    controller.hudRgb = PlayerController::HudNeutralRgb;
    tracer.projectileType = 1;
    Damage again;
    Kinetic(again, 10.0f);
    npc.ApplyDamage(&player, again, false, &slot);
    // The type that tints is restored, so in the last hit only the shooter differs from the first
    // one.
    tracer.projectileType = 0;
    Damage npcShot;
    Kinetic(npcShot, 10.0f);
    player.ApplyDamage(&npc, npcShot, false, &slot);
    EXPECT_EQ(controller.hudRgb, PlayerController::HudNeutralRgb);
    // The NPC's shot takes the plain 10; the factor of 1.5 is not applied to the player.
    EXPECT_FLOAT_EQ(player.health, 90.0f);
}

// The sum is held between 0 and the maximum: 70 + 50 stops at 100, and 100 - 500 stops at 0.
TEST_F(DamageReceiverTest, AddHealthStaysWithinTheMaximum) {
    npc.AddHealth(-30.0f);
    EXPECT_EQ(npc.health, 70.0f);
    npc.AddHealth(50.0f);
    EXPECT_EQ(npc.health, 100.0f);
    npc.AddHealth(-500.0f);
    EXPECT_EQ(npc.health, 0.0f);
}

TEST_F(DamageReceiverTest, TheSavedHealthRoundTripsAndDamagedRecordsAreRefused) {
    npc.health = 42.5f;
    MemoryStream out;
    npc.SaveHealth(out);
    uint32_t size = 0;
    out.Seek(0);
    const uint8_t* saved = out.GetMemory(size);
    const std::vector<uint8_t> bytes(saved, saved + size);
    // The record is two floats, the maximum first and then the health; the damaged records below
    // are written in the same order.
    ASSERT_EQ(bytes.size(), 8u);
    Npc loaded;
    MemoryStream in(bytes.data(), uint32_t(bytes.size()), PooledString("h"));
    ASSERT_TRUE(loaded.LoadHealth(in));
    EXPECT_EQ(loaded.maxHealth, 100.0f);
    EXPECT_EQ(loaded.health, 42.5f);

    const float nan = std::nanf("");
    // A maximum that is no number or infinite is refused, and so is a negative health.
    const std::vector<std::pair<float, float>> damaged = {
        {nan, 1.0f}, {10.0f, -1.0f}, {INFINITY, 1.0f}};
    for (const auto& [maximum, health] : damaged) {
        StreamWriter bad;
        bad.F32(maximum);
        bad.F32(health);
        const std::vector<uint8_t> b = bad.Data();
        MemoryStream s(b.data(), uint32_t(b.size()), PooledString("h"));
        EXPECT_FALSE(loaded.LoadHealth(s));
        // A refused record changes nothing, so both values have to be checked before either is
        // stored.
        EXPECT_EQ(loaded.health, 42.5f);
    }
    // Six bytes hold the whole maximum but only half of the health, so a read that succeeds for
    // the first value is not enough.
    MemoryStream shortRecord(bytes.data(), 6, PooledString("h"));
    EXPECT_FALSE(loaded.LoadHealth(shortRecord));
    // Health above the saved maximum is held at it.
    StreamWriter over;
    over.F32(50.0f);
    over.F32(80.0f);
    const std::vector<uint8_t> o = over.Data();
    MemoryStream s(o.data(), uint32_t(o.size()), PooledString("h"));
    ASSERT_TRUE(loaded.LoadHealth(s));
    EXPECT_EQ(loaded.health, 50.0f);
}

TEST_F(DamageReceiverTest, AKillByThePlayerCountsForTheAchievementsOnce) {
    NPCDef werewolf;
    const PooledString victimName("NPCD_WerewolfC");
    werewolf.SetName(&victimName);
    WeaponDef scythe;
    const PooledString weaponName("Blade_Scythe");
    scythe.SetName(&weaponName);
    // Factors of 1 keep the amount at 500 for a victim of any group.
    for (float& extra : scythe.extraDamage) extra = 1.0f;
    WeaponInstance blade;
    blade.definition = &scythe;
    // A plain entity will do, since riding only needs the player's pointer to be set.
    Entity horse;
    player.ridden = &horse;
    npc.definition = &werewolf;
    // Goes through OnDamage rather than ApplyDamage, because the rule that a character's death
    // counts once is tested at this entry.
    const auto kill = [&](Actor& victim, Entity* killer) {
        Damage d;
        Kinetic(d, 500.0f);
        victim.OnDamage(killer, d, &blade);
    };
    kill(npc, &player);
    EXPECT_TRUE(achievements.IsUnlocked(27));
    EXPECT_EQ(achievements.GetKillProgress(16), 1) << "the scythe, riding";
    kill(npc, &player);
    EXPECT_EQ(achievements.GetKillProgress(8), 1) << "a dying character counts once";

    Npc other;
    other.InitDamage(10.0f, 1, &other);
    other.definition = &werewolf;
    // The killer is the NPC that died above, used only as an attacker. The progress stays at 1
    // because the kill is not the player's.
    kill(other, &npc);
    EXPECT_EQ(achievements.GetKillProgress(8), 1) << "an NPC's kill";
    // The entity ends with this test while the player lives on in the fixture, so the pointer is
    // cleared first.
    player.ridden = nullptr;
}
