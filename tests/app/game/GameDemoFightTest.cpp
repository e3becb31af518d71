// The demo's meeting and fight over the built first level, driven by Game frames: talking to the
// sheriff gives his job; the bandits at the town's north-west edge see the player, take cover
// behind their crates, fire and hit him while the music plays its action state; a fallen bandit
// pays the kill, its corpse hands over the strongbox key the job wants, which finishes the step;
// with both bandits down the music explores again. Townsfolk and the sheriff shrug off each other's
// bumps.
#include "fx/effects/Trail.h"
#include "game/ai/Npc.h"
#include "game/characters/NPCDef.h"
#include "game/characters/PlayerController.h"
#include "game/characters/RelationTable.h"
#include "game/characters/actor/ActorStateDef.h"
#include "game/combat/Damage.h"
#include "game/combat/Projectile.h"
#include "game/combat/ProjectilePool.h"
#include "game/combat/WeaponDef.h"
#include "game/combat/WeaponInstance.h"
#include "game/combat/projectileDef.h"
#include "game/quests/Inventory.h"
#include "game/quests/ItemDef.h"
#include "game/quests/Quest.h"
#include "game/quests/QuestStep.h"
#include "gui/FloatingTextManager.h"
#include "scene/graph/SceneNode.h"
#include "scene/models/ModelInstance.h"
#include "sound/MusicManager.h"
#include "sound/SoundManager.h"
#include "tests/app/game/DemoGameplayTest.h"
#include "tests/support/PlayedSounds.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

namespace {

// Where the player stands to face the bandits: east of their crates, within their sight.
const Vec3 FacingTheBandits{-33.0f, 57.0f, 0.0f};
// Well east of them, beyond what they see.
const Vec3 BackInTown{0.0f, 10.0f, 0.0f};
constexpr int NoticeFrames = 600;
// The npc machine's fire from cover.
constexpr int16_t CoverFireLabel = 36;
// The player's machine: putting the revolver away, aiming, firing out of the aim; the desktop
// keyboard's aim and fire keys.
constexpr int16_t HolsterLabel = 13, AimLabel = 40, AimedShotLabel = 57;
constexpr int AimKeyCode = 310, FireKeyCode = 311;
// The once-shown slot of the prompt that teaches cover, which a crate beside the player offers.
constexpr int CoverPromptSlot = 11, CoverPrompt = 20;

class GameDemoFightTest : public DemoGameplayTest {
protected:
    void SetUp() override {
        DemoGameplayTest::SetUp();
        if (HasFatalFailure()) return;
        music = MusicManager::GetInstance();
        ASSERT_NE(music, nullptr);
        for (int i = 0; i < MusicManager::StartDelaySteps + 1; ++i) Frame();
    }
    static Npc* Character(const char* name) { return dynamic_cast<Npc*>(Named(name)); }
    // Beside the object, whose interaction the frames elect, the use button.
    void UseBeside(Entity* object) {
        const auto* character = dynamic_cast<Actor*>(object);
        ASSERT_NE(character, nullptr);
        const Vec3 at = character->GetNodePosition();
        Place(Vec3{at.x, at.y - 1.5f, at.z});
        Frames(5);
        ASSERT_EQ(InteractionComponent::GetCurrent(), dynamic_cast<InteractionComponent*>(object));
        PlayerController::hooks.useObject(object, false);
        Frames(5);
    }
    // Before the sheriff, a word with him.
    void TalkToTheSheriff() { UseBeside(Character("Sheriff")); }
    void Kill(Npc& bandit) {
        Damage shot;
        shot.Kinetic = 100.0f;
        bandit.OnDamage(player, shot, nullptr);
    }

    MusicManager* music = nullptr;
};

TEST_F(GameDemoFightTest, EveryCharacterHasItsLookItsMachineAndItsGun) {
    struct Row {
        const char* name;
        const char* weapon;
    };
    for (const Row& row : {Row{"Sheriff", nullptr}, Row{"TownsmanSaloon", nullptr},
                           Row{"TownsmanStore", nullptr}, Row{"TownsmanStable", nullptr},
                           Row{"BanditNorth", "BanditRifle"}, Row{"BanditSouth", "BanditRifle"}}) {
        SCOPED_TRACE(row.name);
        Npc* npc = Character(row.name);
        ASSERT_NE(npc, nullptr);
        ASSERT_NE(npc->GetDefinition(), nullptr);
        EXPECT_NE(npc->GetModelInstance(), nullptr);
        EXPECT_NE(npc->currentState, nullptr) << "the npc machine's idle state";
        const WeaponInstance* gun = npc->WeaponHandler::GetCurrent();
        if (row.weapon) {
            ASSERT_NE(gun, nullptr);
            EXPECT_EQ(gun->definition, dynamic_cast<WeaponDef*>(Named(row.weapon)));
        } else {
            EXPECT_EQ(gun, nullptr);
        }
        EXPECT_FALSE(npc->IsHostile()) << "nobody fights before he sees the player";
    }
    // Allies are the definitions a relation table marks with friendly fire: a bump from one is
    // no cause to react.
    const auto* townsfolk =
        dynamic_cast<const NPCDef*>(Character("TownsmanStore")->GetDefinition());
    const auto* sheriff = Character("Sheriff")->GetDefinition();
    const auto* bandits = dynamic_cast<const NPCDef*>(Character("BanditNorth")->GetDefinition());
    ASSERT_TRUE(townsfolk && sheriff && bandits);
    EXPECT_TRUE(townsfolk->relations.Has(sheriff->GetDefinitionIndex(), RelationTable::FriendFire));
    EXPECT_TRUE(
        townsfolk->relations.Has(townsfolk->GetDefinitionIndex(), RelationTable::FriendFire));
    EXPECT_FALSE(
        bandits->relations.Has(townsfolk->GetDefinitionIndex(), RelationTable::FriendFire));
    EXPECT_TRUE(bandits->relations.Has(player->GetDefinition()->GetDefinitionIndex(),
                                       RelationTable::IncludeToTargets));
}

TEST_F(GameDemoFightTest, TalkingToTheSheriffGivesHisJob) {
    auto* step = dynamic_cast<QuestStep*>(Named("RecoverTheKey"));
    auto* job = dynamic_cast<Quest*>(Named("QuestBanditTrouble"));
    ASSERT_TRUE(step && job);
    EXPECT_EQ(step->state, QuestStep::StateInactive);
    TalkToTheSheriff();
    EXPECT_EQ(step->state, QuestStep::StateActive);
    EXPECT_EQ(job->state, Quest::StateRunning);
    // A second word changes nothing.
    TalkToTheSheriff();
    EXPECT_EQ(step->state, QuestStep::StateActive);
}

TEST_F(GameDemoFightTest, TheBanditsFireAtThePlayerAndTheFallenOneLeavesTheKey) {
    auto* step = dynamic_cast<QuestStep*>(Named("RecoverTheKey"));
    auto* key = dynamic_cast<ItemDef*>(Named("StrongboxKey"));
    Npc* north = Character("BanditNorth");
    Npc* south = Character("BanditSouth");
    Inventory* inventory = Inventory::GetInstance();
    ASSERT_TRUE(step && key && north && south && inventory);
    TalkToTheSheriff();
    ASSERT_EQ(step->state, QuestStep::StateActive);
    EXPECT_EQ(music->GetState(), MusicManager::Exploration) << "the bandits are out of sight";

    // Seen, the player becomes both bandits' target: they fight, and they hit him.
    Place(FacingTheBandits);
    const float health = player->health;
    int frames = 0;
    for (; frames < NoticeFrames && player->health >= health; ++frames) Frame();
    EXPECT_LT(player->health, health) << "after " << frames << " frames";
    EXPECT_EQ(north->target, player);
    EXPECT_EQ(south->target, player);
    EXPECT_TRUE(south->IsHostile());
    EXPECT_EQ(music->GetState(), MusicManager::Action);
    // They fight from behind their crates.
    const auto inCover = [](const Npc* bandit) {
        return bandit->GetMoveMode() == Actor::ModeCover && bandit->ai.coverObject != nullptr;
    };
    for (frames = 0; frames < NoticeFrames && !(inCover(north) && inCover(south)); ++frames)
        Frame();
    EXPECT_TRUE(inCover(north));
    EXPECT_TRUE(inCover(south));

    // One falls: the kill pays experience and the corpse offers its loot: the key the step
    // wants, and a tonic.
    const auto experience = player->experience;
    const auto* tonic = dynamic_cast<ItemDef*>(Named("TonicItem"));
    ASSERT_NE(tonic, nullptr);
    const int32_t tonics = inventory->GetItemCount(tonic);
    Kill(*south);
    Frames(60);
    EXPECT_TRUE(south->IsDying() || south->IsDead());
    EXPECT_GT(player->experience, experience);
    EXPECT_EQ(music->GetState(), MusicManager::Action) << "the other still fights";
    UseBeside(south);
    EXPECT_EQ(inventory->GetItemCount(key), 1);
    EXPECT_EQ(inventory->GetItemCount(tonic), tonics + 1);
    EXPECT_EQ(step->state, QuestStep::StateDone);

    // With the last one down, the town is quiet again.
    Kill(*north);
    Frames(60);
    EXPECT_EQ(music->GetState(), MusicManager::Exploration);
    Place(BackInTown);
    Frames(10);
    EXPECT_EQ(music->GetState(), MusicManager::Exploration);
}

// The bandits' rounds fly and strike without sounds of their own: the rounds' definition names
// none (its travel and detonation sounds are "none", its impact sound is not given), so the
// rounds ask the sound manager for none.
TEST_F(GameDemoFightTest, TheBanditsRoundsAskForNoSoundTheirDefinitionDoesNotName) {
    std::optional<PlayedSounds> played;
    played.emplace(*SoundManager::GetInstance());
    Place(FacingTheBandits);
    const float health = player->health;
    int frames = 0;
    for (; frames < NoticeFrames && player->health >= health; ++frames) Frame();
    ASSERT_LT(player->health, health) << "a round struck him after " << frames << " frames";
    Frames(10); // the round's detonation after its impact
    const auto& labels = played->Labels();
    EXPECT_EQ(std::count(labels.begin(), labels.end(), std::string()), 0);
    EXPECT_EQ(std::count(labels.begin(), labels.end(), std::string("none")), 0);
    played.reset();
}

// A bandit's rifle round flies with its definition's tracer: a ribbon of the trail manager that
// the round feeds as it flies.
TEST_F(GameDemoFightTest, TheBanditsRoundsDrawTheirTracer) {
    ProjectilePool* projectiles = ProjectilePool::GetInstance();
    ASSERT_NE(projectiles, nullptr);
    Place(FacingTheBandits);
    const Projectile* round = nullptr;
    for (int frames = 0; frames < NoticeFrames && !round; ++frames) {
        Frame();
        for (int32_t i = 0; i < ProjectilePool::RecordCount && !round; ++i)
            if (projectiles->IsLive(&projectiles->GetRecord(i))) round = &projectiles->GetRecord(i);
    }
    ASSERT_NE(round, nullptr) << "the bandits fire";
    ASSERT_NE(round->definition, nullptr);
    ASSERT_NE(round->definition->trailData, nullptr) << "the rifle round names its tracer";
    ASSERT_NE(round->trail, nullptr);
    EXPECT_EQ(round->trail->GetDef(), round->definition->trailData);
    Frame();
    if (projectiles->IsLive(round)) {
        EXPECT_GT(round->trail->GetPointCount(), 0) << "the flying round feeds its ribbon";
    }
}

// The key the fallen bandit hands over finishes the job's step: the HUD says so, the job pays
// its experience and the progress is saved with the key in the bag. The step's collection says
// it is complete again at every later check (another item in the bag, the saves' load), which
// pays nothing more.
TEST_F(GameDemoFightTest, TheLootedKeyPaysTheJobOnceAndIsSaved) {
    auto* step = dynamic_cast<QuestStep*>(Named("RecoverTheKey"));
    auto* key = dynamic_cast<ItemDef*>(Named("StrongboxKey"));
    auto* pouch = dynamic_cast<ItemDef*>(Named("GoldPouch"));
    Npc* south = Character("BanditSouth");
    Inventory* inventory = Inventory::GetInstance();
    ASSERT_TRUE(step && key && pouch && south && inventory);
    TalkToTheSheriff();
    Frames(100); // the sheriff's words gone
    Place(BackInTown);
    Kill(*south);
    Frames(60);
    ASSERT_TRUE(south->IsDying() || south->IsDead());
    Frames(10);
    ASSERT_FALSE(game->saveRequested);
    const auto experience = player->experience;

    UseBeside(south);
    EXPECT_EQ(inventory->GetItemCount(key), 1);
    EXPECT_EQ(step->state, QuestStep::StateDone);
    EXPECT_EQ(gameplay->GetMessageText(), "(x) Recover the strongbox key");
    EXPECT_EQ(player->experience, experience + 20);
    EXPECT_FALSE(game->saveRequested) << "the frames after the loot saved the progress";

    inventory->AddItem(pouch, false, false);
    Frames(10);
    EXPECT_EQ(player->experience, experience + 20) << "a later check pays nothing";
    EXPECT_FALSE(game->saveRequested);

    // A new start on the saves the loot left: the key is in the bag, the step done, the job
    // paid once.
    Restart();
    ASSERT_GT(RunToPlay(), 0);
    player = dynamic_cast<Player*>(World::GetInstance()->GetPlayer());
    step = dynamic_cast<QuestStep*>(Named("RecoverTheKey"));
    key = dynamic_cast<ItemDef*>(Named("StrongboxKey"));
    inventory = Inventory::GetInstance();
    ASSERT_TRUE(player && step && key && inventory);
    Frames(10);
    EXPECT_EQ(inventory->GetItemCount(key), 1);
    EXPECT_EQ(step->state, QuestStep::StateDone);
    EXPECT_EQ(player->experience, experience + 20);
}

// A bandit firing from cover plays the firing animation, its arm kicking up while his aim turns
// him toward the player: his skeleton and his gun stay in his hands, at any turn speed his
// definition gives (one above a whole turn per step is held to it), so his rounds start at his
// muzzle.
TEST_F(GameDemoFightTest, ABanditFiringFromCoverKeepsHisGunInHisHands) {
    Npc* bandit = Character("BanditSouth");
    auto* definition = dynamic_cast<NPCDef*>(Named("BanditDef"));
    ASSERT_TRUE(bandit && definition);
    const WeaponInstance* gun = bandit->WeaponHandler::GetCurrent();
    ASSERT_TRUE(gun && !gun->muzzleNodes.empty() && gun->muzzleNodes[0]);
    SceneNode& muzzle = *gun->muzzleNodes[0];
    Place(FacingTheBandits);
    // Healed each step, the player stays the bandits' target all along.
    const float health = player->health;
    for (const float turnSpeed : {definition->turnSpeed, 360.0f}) {
        SCOPED_TRACE(turnSpeed);
        definition->turnSpeed = turnSpeed;
        int firing = 0;
        float farthest = 0.0f, stretch = 0.0f;
        for (int frame = 0; frame < 2 * NoticeFrames && firing < 40; ++frame) {
            player->health = health;
            Frame();
            if (!bandit->currentState || bandit->currentState->stateLabel != CoverFireLabel)
                continue;
            ++firing;
            muzzle.RefreshWorldMatrix();
            const float* m = muzzle.worldMatrix.m;
            const Vec3 at = bandit->GetNodePosition();
            farthest = std::max(farthest, std::hypot(m[12] - at.x, m[13] - at.y, m[14] - at.z));
            const Quat& q = *bandit->GetRotation();
            stretch =
                std::max(stretch, std::fabs(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w - 1.0f));
        }
        EXPECT_EQ(firing, 40) << "he fires from his crate";
        EXPECT_LT(farthest, 2.0f) << "the muzzle within an arm's reach";
        EXPECT_LT(stretch, 0.01f) << "his rotation stays a unit one";
    }
}

// A bandit in cover fights a player who comes beside or behind his crate: he fires from where
// he crouches while his crate still covers him, or leaves it for a cover that does (the other
// crate, the fallen one's), and fires from there: his rounds find the player wherever he stands,
// by the corpse between the crates too.
struct CloseSpot {
    const char* name;
    Vec3 at;
};
constexpr CloseSpot CloseSpots[] = {
    {"BesideHisCrate", {-48.0f, 61.0f, 0.0f}},
    {"BehindHisCrate", {-56.0f, 61.5f, 0.0f}},
    {"BetweenTheCrates", {-49.5f, 55.0f, 0.0f}},
    {"ByTheCorpse", {-51.3f, 54.0f, 0.0f}},
};

class GameDemoCloseFightTest : public GameDemoFightTest,
                               public ::testing::WithParamInterface<CloseSpot> {};

TEST_P(GameDemoCloseFightTest, TheBanditInCoverFiresAtAPlayerBesideOrBehindHisCrate) {
    Npc* north = Character("BanditNorth");
    Npc* south = Character("BanditSouth");
    ASSERT_TRUE(north && south);
    Place(FacingTheBandits);
    int frames = 0;
    for (; frames < NoticeFrames && north->ai.coverObject == nullptr; ++frames) Frame();
    ASSERT_NE(north->ai.coverObject, nullptr) << "he takes cover once he sees the player";
    Kill(*south);
    Frames(60);

    // The cover prompt, already shown, does not hold play by the crates. Healed each step, the
    // player stays his target; each step that hurts counts.
    gameplay->tutorialsShown |= 1u << CoverPromptSlot;
    Place(GetParam().at);
    int hurt = 0;
    for (frames = 0; frames < 2 * NoticeFrames && hurt < 3; ++frames) {
        player->health = player->maxHealth;
        Frame();
        if (player->health < player->maxHealth) ++hurt;
    }
    EXPECT_EQ(hurt, 3) << "after " << frames << " frames";
    EXPECT_EQ(north->target, player);
}

INSTANTIATE_TEST_SUITE_P(Spots, GameDemoCloseFightTest, ::testing::ValuesIn(CloseSpots),
                         [](const auto& info) { return std::string(info.param.name); });

// Beside a crate the first time, the player is offered its cover and the prompt that teaches it
// holds play: the world stands still under it, the bandit in cover too, and no round flies.
TEST_F(GameDemoFightTest, TheCoverPromptBesideACrateHoldsTheFight) {
    Npc* north = Character("BanditNorth");
    Npc* south = Character("BanditSouth");
    ASSERT_TRUE(north && south);
    Place(FacingTheBandits);
    for (int frames = 0; frames < NoticeFrames && north->ai.coverObject == nullptr; ++frames)
        Frame();
    Kill(*south);
    Frames(60);
    Place(CloseSpots[0].at);
    for (int frames = 0; frames < NoticeFrames && !gameplay->IsTutorialHoldingPlay(); ++frames)
        Frame();
    ASSERT_TRUE(gameplay->IsTutorialHoldingPlay());
    EXPECT_EQ(gameplay->tutorialPage, CoverPrompt);
    const float health = player->health;
    const int32_t fought = north->ai.dangerElapsedMs;
    Frames(NoticeFrames);
    EXPECT_EQ(player->health, health);
    EXPECT_EQ(north->ai.dangerElapsedMs, fought) << "his fight waits with the world";
}

// The player's revolver, fired at a bandit in sight, strikes him for its round's damage, and the
// number rises over the hit; a second shot fells him.
TEST_F(GameDemoFightTest, ThePlayersRevolverFellsABanditInTwoShots) {
    Npc* bandit = Character("BanditSouth");
    FloatingTextManager* texts = FloatingTextManager::GetInstance();
    ASSERT_TRUE(bandit && texts);
    const Vec3 at = bandit->GetNodePosition();
    // East of him, over his crate, in the fight for a few seconds (as a bandit's hit puts him):
    // a calm player puts the revolver away.
    Place(Vec3{at.x + 8.0f, at.y, at.z});
    player->inCombat = true;
    player->combatTimerMs = 5000;
    Frames(2);
    const float health = bandit->health;
    ASSERT_GT(health, 0.0f);
    player->FireNow(bandit, false);
    Frames(2);
    EXPECT_LT(bandit->health, health) << "the round strikes";
    EXPECT_GT(bandit->health, 0.0f) << "one round does not fell him";
    size_t shown = 0;
    for (size_t i = 0; i < FloatingTextManager::SlotCount; ++i)
        if (texts->GetSlot(i).style != FloatingTextManager::Free) ++shown;
    EXPECT_GE(shown, 1u) << "the damage number";
    Frames(15);
    player->FireNow(bandit, false);
    Frames(2);
    EXPECT_TRUE(bandit->IsDying() || bandit->IsDead());
}

// The keyboard's aim key raises the revolver at once, whether it is drawn or holstered (a drawn
// one is not put away first); the fire key fires the aimed shot and returns to the aim; letting
// the aim key go lowers the drawn one.
TEST_F(GameDemoFightTest, TheAimKeyAimsAndTheFireKeyFiresTheAimedShot) {
    const WeaponInstance* revolver = player->WeaponHandler::GetCurrent();
    ASSERT_NE(revolver, nullptr);
    const auto label = [this] {
        return player->currentState ? player->currentState->stateLabel : int16_t(-1);
    };
    const auto framesUntil = [&](int16_t wanted, int limit) {
        int frames = 0;
        for (; frames < limit && label() != wanted; ++frames) Frame();
        return frames;
    };
    // Out of the bandits' sight: no hit breaks the aim off.
    Place(BackInTown);
    Frames(5);
    for (const bool holstered : {false, true}) {
        SCOPED_TRACE(holstered ? "holstered" : "drawn");
        // Calm with the revolver away; drawn (or not) on the step the aim key goes down.
        player->SetHolstered(true);
        Frames(5);
        player->SetHolstered(holstered);
        game->OnKeyDown(AimKeyCode);
        bool putAway = false;
        int frames = 0;
        for (; frames < 60 && label() != AimLabel; ++frames) {
            Frame();
            putAway |= !holstered && (label() == HolsterLabel || player->IsHolstered());
        }
        EXPECT_EQ(label(), AimLabel) << "after " << frames << " frames";
        EXPECT_FALSE(putAway) << "the drawn revolver stays in hand";
        EXPECT_FALSE(player->IsHolstered());
        game->OnKeyDown(FireKeyCode);
        EXPECT_LT(framesUntil(AimedShotLabel, 5), 5) << "the aimed shot";
        game->OnKeyUp(FireKeyCode);
        EXPECT_LT(framesUntil(AimLabel, 30), 30) << "back to the aim";
        Frames(15);
        game->OnKeyUp(AimKeyCode);
        Frames(10);
        if (!holstered) {
            EXPECT_FALSE(PlayerController::GetInstance()->IsAiming());
            EXPECT_NE(label(), AimLabel) << "the aim lowered";
        }
        Frames(40);
    }
}

} // namespace
