/*
 * Turns hits into lost health. ApplyDamage reduces the weapon to the facts it needs and hands over
 * to Apply, which either stores the damage as the one running damage over time or works out an
 * amount for TakeHealth. TakeHealth shows the feedback, lowers health and answers 1 on a kill.
 * UpdateDamageOverTime feeds the stored copy back through Apply each frame, so ticks and direct
 * hits share one formula. A hit test must have set lastHitPart before a hit that uses the part
 * factor.
 */
#include "game/combat/DamageReceiver.h"

#include "engine/core/CheckedFormat.h"
#include "engine/core/DataReader.h"
#include "engine/core/Log.h"
#include "engine/core/Stream.h"
#include "engine/core/TextTable.h"
#include "engine/core/WritableStream.h"
#include "game/ai/Npc.h"
#include "game/characters/Actor.h"
#include "game/characters/NPCDef.h"
#include "game/characters/Player.h"
#include "game/characters/PlayerController.h"
#include "game/characters/PlayerDef.h"
#include "game/characters/actor/ActorStateCollection.h"
#include "game/combat/Damage.h"
#include "game/combat/WeaponDef.h"
#include "game/combat/WeaponInstance.h"
#include "game/combat/projectileDef.h"
#include "game/quests/AchievementManager.h"
#include "gui/FloatingTextManager.h"
#include "gui/GuiSettings.h"
#include "scene/models/ModelInstance.h"
#include "sound/SoundManager.h"
#include "world/World.h"
#include "world/WorldObject.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace {

constexpr float MsToSeconds = 0.001f;
constexpr float PercentToFraction = 0.01f;
// A part whose factor is above this makes a hit a headshot.
constexpr float HeadshotFactor = 1.0f;
// Below this share of the maximum a character shows its hurt reactions.
constexpr float HurtHealthShare = 0.8f;
constexpr float NoDeathHealth = 1.0f;
constexpr int32_t ReactionsPerKind = 6;
constexpr int32_t ReactionsPerSide = 3;
constexpr int32_t HurtReaction = 1;
constexpr int32_t KillReaction = 2;
// The projectile type of tracers: a player's hit with one tints the HUD.
constexpr int32_t TracerProjectile = 0;

const Actor* AsCharacter(const Entity* entity) {
    return dynamic_cast<const Actor*>(entity);
}

bool IsOfKind(const Entity* entity, Actor::Kind kind) {
    const Actor* character = AsCharacter(entity);
    return character && character->GetKind() == kind;
}

// The player's character, or null.
Player* ThePlayer() {
    const PlayerController* controller = PlayerController::GetInstance();
    return controller ? dynamic_cast<Player*>(controller->GetControlledPlayer()) : nullptr;
}

// The player, the vehicle the player rides or the turret the player mans.
bool IsPlayerSide(const Entity* entity) {
    if (!entity) return false;
    if (IsOfKind(entity, Actor::Kind::Player)) return true;
    const PlayerController* controller = PlayerController::GetInstance();
    if (!controller) return false;
    if (controller->turret == entity) return true;
    const Player* player = ThePlayer();
    return player && player->ridden == entity;
}

// The player whose health and definition a player-side hit uses.
const Player* PlayerOf(const Entity* owner) {
    if (const auto* player = dynamic_cast<const Player*>(owner)) return player;
    return ThePlayer();
}

bool NoDeath() {
    return DamageReceiver::noDeathFlag && DamageReceiver::noDeathFlag();
}

// Toward zero, with values beyond the int range held at its ends and NaN as 0.
int32_t Truncate(float value) {
    // NaN is the one value unequal to itself. It must go first because it fails both range tests
    // below and would reach the cast, which is undefined for it.
    if (!(value == value)) return 0;
    // 2147483520 is the largest float below 2^31, so what passes both tests fits the cast.
    if (value >= 2147483520.0f) return std::numeric_limits<int32_t>::max();
    if (value <= -2147483520.0f) return std::numeric_limits<int32_t>::min();
    return int32_t(value);
}

void PlayLabel(const PooledString& label, const Vec3& position) {
    SoundManager* sounds = SoundManager::GetInstance();
    // IsNotNoneName is true for an empty label, so emptiness needs its own test.
    if (!sounds || label.IsEmpty() || !IsNotNoneName(label)) return;
    sounds->PlaySound(label, position, 0);
}

void ShowText(int32_t text, const Vec3& point, int32_t style) {
    FloatingTextManager* texts = FloatingTextManager::GetInstance();
    const TextTable* table = TextTable::GetInstance();
    const char* value = table ? table->GetText(text) : nullptr;
    if (texts && value) texts->Spawn(PooledString(value), point, style);
}

} // namespace

DamageReceiver::DamageReceiver() = default;

DamageReceiver::~DamageReceiver() {
    // The registry holds bare pointers; one left behind would be read by the next hit test.
    UnregisterReceiver();
}

int32_t DamageReceiver::DamageStepMs() {
    const World* world = World::GetInstance();
    return world ? world->logicStepMs : World::DefaultLogicStepMs;
}

void DamageReceiver::AddHealth(float delta) {
    // NaN would pass through both clamps below and stay in health.
    if (std::isnan(delta)) return;
    health = std::min(std::max(health + delta, 0.0f), maxHealth);
}

void DamageReceiver::InitDamage(float maximum, uint32_t materialMask, Entity* owningEntity) {
    // Maximum and owner come first: RegisterReceiver refuses a maximum of 0 and
    // RefreshBoundsFromModel reads the owner.
    health = maxHealth = maximum;
    impactMask = materialMask;
    owner = owningEntity;
    RegisterReceiver();
    RefreshBoundsFromModel();
}

void DamageReceiver::RefreshBoundsFromModel() {
    const auto* object = dynamic_cast<const WorldObject*>(owner);
    if (const ModelInstance* model = object ? object->GetModelInstance() : nullptr) {
        boundRadius = model->sphereRadius;
        boundCentre = model->sphereCentre;
    }
}

void DamageReceiver::RegisterReceiver() {
    // A receiver that cannot lose health is never a target.
    if (registered || !(maxHealth > 0.0f)) return;
    receivers.Add(this);
    registered = true;
}

void DamageReceiver::UnregisterReceiver() {
    if (registered) receivers.Remove(this);
    registered = false;
}

int32_t DamageReceiver::ApplyDamage(Entity* attacker, Damage& damage, bool usePart,
                                    const WeaponInstance* weapon) {
    WeaponFacts facts;
    if (weapon) {
        // Only the definition and the level are kept, so a running damage over time does not
        // depend on the weapon instance after the hit.
        facts.definition = weapon->definition;
        facts.damageLevel = weapon->GetUpgradeLevel(WeaponInstance::DamageUpgrade);
    }
    return Apply(attacker, damage, usePart, facts);
}

int32_t DamageReceiver::Apply(Entity* attacker, Damage& damage, bool usePart,
                              const WeaponFacts& weapon) {
    if (isInvulnerable) {
        // The id is remembered even without harm, so the same shot does not land later while the
        // id stays in the set.
        RememberHit(damage.hitId);
        // Left set, the duration would turn the template's next hit into damage over time.
        damage.durationMs = 0;
        return 0;
    }
    // A duration above 0 only starts the damage over time, replacing one already running; no
    // health goes until UpdateDamageOverTime. The copy's own duration stays 0, which lets its
    // ticks pass this branch instead of starting over.
    if (damage.durationMs > 0) {
        // The copy keeps the factors of this hit; the caller restores the template's after.
        auto adopted = std::make_unique<Damage>(damage.GetTypeRecord());
        Damage::CopyValues(damage, *adopted);
        adopted->hitId = damage.hitId;
        adopted->headshotEnabled = damage.headshotEnabled;
        adopted->hitFactor = damage.hitFactor;
        adopted->attackerFactor = damage.attackerFactor;
        dotDamage = std::move(adopted);
        dotWeapon = weapon;
        dotDurationMs = dotRemainingMs = damage.durationMs;
        damage.durationMs = 0;
        return 0;
    }
    RememberHit(damage.hitId);
    // Consumed: the damage object is reused, and its next hit must not count under this id.
    damage.hitId = -1;

    // With a hitFactor of 1.5, an attackerFactor of 2, Piercing 10 and Heat 5, p is 3 and the
    // amount 30 + 15 = 45; a part factor of 2 then makes it 90.
    const float p = damage.hitFactor * damage.attackerFactor;
    float amount = 0.0f;
    for (float typed : {damage.Piercing, damage.Kinetic, damage.Energy, damage.Warp, damage.Blast,
                        damage.Heat, damage.Frost})
        amount += p * typed;
    if (usePart && lastHitPart >= 0 && lastHitPart < int32_t(parts.size()))
        amount *= parts[size_t(lastHitPart)].damageFactor;
    if (weapon.definition && IsOfKind(owner, Actor::Kind::Npc)) {
        const auto* npc = dynamic_cast<const NPCDef*>(AsCharacter(owner)->GetDefinition());
        // An NPC whose definition is no NPCDef counts as group 0; a group outside the table leaves
        // the amount alone.
        const int32_t group = npc ? npc->weaponExtraDamageGroup : 0;
        if (group >= 0 && group < WeaponDef::EnemyGroups)
            amount *= weapon.definition->extraDamage[group];
    }
    const float frameSeconds = float(DamageStepMs()) * MsToSeconds;
    // Ticks are told from direct hits by the object's address. A tick takes its share of the
    // whole: 100 over 2000 ms at a 20 ms step is 100 / 2 * 0.02 = 1 per frame. This test comes
    // before DamagePerSecond, so a copied flag does not scale the tick a second time.
    if (&damage == dotDamage.get())
        amount = amount / (float(dotDurationMs) * MsToSeconds) * frameSeconds;
    else if (damage.DamagePerSecond)
        amount *= frameSeconds;
    if (weapon.definition) {
        amount = weapon.definition->ApplyDamageUpgrade(weapon.damageLevel, amount);
        const projectileDef* projectile = weapon.definition->primaryProjectile;
        PlayerController* controller = PlayerController::GetInstance();
        if (controller && IsPlayerSide(attacker) && projectile &&
            projectile->projectileType == TracerProjectile)
            controller->hudRgb = TracerHitRgb;
    }
    // A projectile's direct hit shows its number where it struck.
    const bool atImpact = damage.atImpactPoint;
    damage.atImpactPoint = false;
    return TakeHealth(attacker, amount, atImpact ? &damage.impactPoint : nullptr);
}

int32_t DamageReceiver::TakeHealth(Entity* attacker, float amount, const Vec3* numberAt) {
    // A damage that is no number (a damaged template) takes nothing rather than the health.
    if (std::isnan(amount)) amount = 0.0f;
    // This setting spares only the player's own character; his mount and his turret still lose
    // health.
    if (GetGuiSettings().playerInvulnerable && IsOfKind(owner, Actor::Kind::Player)) return 0;
    const bool playerSide = IsPlayerSide(owner);
    const Player* player = playerSide ? PlayerOf(owner) : nullptr;
    bool headshot = false;
    // An amount under 1 skips the outfit bonus, the number and the headshot test, yet it still
    // comes off health below. One frame's share of damage per second or of damage over time can be
    // that small.
    if (int32_t n = Truncate(amount); n > 0) {
        if (player) {
            amount *= 1.0f - player->GetOutfitBonus() * PercentToFraction;
            n = Truncate(amount);
        }
        // Rounds half up for display only: 12.6 shows 13 while 12.6 is taken. The limit test keeps
        // ++n from overflowing after Truncate has clamped.
        if (amount - float(n) >= 0.5f && n < std::numeric_limits<int32_t>::max()) ++n;
        if (IsOfKind(owner, Actor::Kind::Npc) || IsOfKind(owner, Actor::Kind::Vehicle))
            ShowDamageNumber(n, numberAt ? *numberAt : TextPoint());
        headshot = lastHitPart >= 0 && lastHitPart < int32_t(parts.size()) &&
                   parts[size_t(lastHitPart)].damageFactor > HeadshotFactor;
    }
    if (playerSide)
        if (PlayerController* controller = PlayerController::GetInstance())
            controller->AddHitIndicator(attacker, amount);

    health -= amount;
    if (headshot && health <= 0.0f) {
        ShowText(HeadshotKillText, TextPoint(), FloatingTextManager::Rise);
        if (auto* npc = dynamic_cast<Npc*>(owner)) npc->killedByHeadshot = true;
        if (AchievementManager* achievements = AchievementManager::GetInstance();
            achievements && IsOfKind(attacker, Actor::Kind::Player)) {
            achievements->headshotPending = true;
            achievements->plainKillPending = false;
            achievements->headshotWindowMs = HeadshotWindowMs;
        }
    } else if (headshot) {
        ShowText(HeadshotText, TextPoint(), FloatingTextManager::Rise);
    }

    bool killed = false;
    // Tested before the kill, so that a player-side owner at 0.4 or at -30 ends at 1 and is not
    // reported killed.
    if (health < NoDeathHealth && playerSide && NoDeath()) {
        health = NoDeathHealth;
    } else if (health <= 0.0f) {
        health = 0.0f;
        killed = true;
    }
    if (playerSide) PlayPainSound(amount, killed);
    if (killed) return 1;
    // A negative amount raises health; this keeps it within the maximum.
    health = std::min(health, maxHealth);
    return 0;
}

void DamageReceiver::PlayPainSound(float amount, bool killed) const {
    const Player* player = PlayerOf(owner);
    const auto* definition =
        player ? dynamic_cast<const PlayerDef*>(player->GetDefinition()) : nullptr;
    if (!definition) return;
    // One percent of the player's maximum, also when the mount or the turret was hit. With a
    // maximum of 200 and a bigHurtPercent of 20 the big sound needs more than 2 * 20 = 40; exactly
    // 40 falls through to the small test.
    const float share = player->maxHealth * PercentToFraction;
    const Vec3* at = player->GetPosition();
    const Vec3 position = at ? *at : Vec3{};
    if (killed)
        PlayLabel(definition->deadSound, position);
    else if (amount > share * float(definition->bigHurtPercent))
        PlayLabel(definition->bigHurtSound, position);
    else if (amount > share * float(definition->smallHurtPercent))
        PlayLabel(definition->smallHurtSound, position);
}

void DamageReceiver::ShowDamageNumber(int32_t n, const Vec3& point) const {
    FloatingTextManager* texts = FloatingTextManager::GetInstance();
    if (!texts) return;
    const TextTable* table = TextTable::GetInstance();
    const char* format = table ? table->GetText(DamageNumberText) : nullptr;
    // The text comes from data: it is a format only with one integer conversion.
    std::string shown;
    if (!format || !CheckedFormat(shown, format, "d", int(n))) shown = std::to_string(n);
    texts->Spawn(PooledString(shown.c_str()), point, FloatingTextManager::Hop);
}

Vec3 DamageReceiver::TextPoint() const {
    const auto* object = dynamic_cast<const WorldObject*>(owner);
    const ModelInstance* model = object ? object->GetModelInstance() : nullptr;
    return model ? model->sphereCentre : boundCentre;
}

int32_t DamageReceiver::UpdateDamageOverTime() {
    // Only a player's own character pauses. Time still runs down while paused, so the skipped
    // ticks are not made up later.
    const bool paused = IsOfKind(owner, Actor::Kind::Player) && NoDeath();
    if (!dotDamage) return 0;
    const int32_t frameMs = DamageStepMs();
    if (!paused) {
        const int32_t result = Apply(nullptr, *dotDamage, false, dotWeapon);
        dotRemainingMs -= frameMs;
        if (result == 1) {
            dotDamage.reset();
            dotWeapon = {};
            return 1;
        }
    } else {
        dotRemainingMs -= frameMs;
    }
    // At a 20 ms step, 1000 ms last 50 ticks. The copy and its weapon facts are dropped together,
    // here or when a tick kills.
    if (dotRemainingMs <= 0) {
        dotDamage.reset();
        dotWeapon = {};
    }
    return 0;
}

const ActorStateDef* DamageReceiver::Reaction(int32_t part, int32_t index) const {
    const Actor* character = AsCharacter(owner);
    if (!character || part < 0 || part >= int32_t(parts.size())) return nullptr;
    const int32_t action = parts[size_t(part)].reactions[index];
    const ActorStateCollection* states = character->stateCollection;
    // -1 stands for a reaction without a state, which LoadHitParts stores when the label is not
    // found.
    if (action < 0 || action >= ActorStateCollection::ActionCount || !states) return nullptr;
    return character->GetStateDef(states->actionTable[size_t(action)]);
}

const ActorStateDef* DamageReceiver::GetHitReactionByHealth(int32_t part, bool bullet,
                                                            bool back) const {
    // Exactly 80 percent is not yet hurt; 79 of 100 is. The first test keeps a maximum of 0 out of
    // the division.
    const bool hurt = maxHealth > 0.0f && health / maxHealth < HurtHealthShare;
    // Reactions lie in blocks of six per kind and three per side, then plain, hurt, kill: bullet
    // and back on a hurt body give 6 + 3 + 1 = 10. The bools count as 0 or 1.
    return Reaction(part, ReactionsPerKind * bullet + ReactionsPerSide * back +
                              (hurt ? HurtReaction : 0));
}

const ActorStateDef* DamageReceiver::GetKillReaction(int32_t part, bool bullet, bool back) const {
    return Reaction(part, ReactionsPerKind * bullet + ReactionsPerSide * back + KillReaction);
}

void DamageReceiver::SaveHealth(WritableStream& stream) const {
    stream.Write(&maxHealth, sizeof maxHealth);
    stream.Write(&health, sizeof health);
}

bool DamageReceiver::LoadHealth(Stream& stream) {
    DataReader in(stream, "damage receiver health");
    float savedMax = 0.0f, savedHealth = 0.0f;
    if (!in.F32(savedMax) || !in.F32(savedHealth)) return false;
    // NaN is not below 0, so the sign tests alone would let it in.
    if (!std::isfinite(savedMax) || !std::isfinite(savedHealth) || savedMax < 0.0f ||
        savedHealth < 0.0f) {
        LogPrintf("Damage receiver: saved health %g of %g is no health; the record is refused",
                  double(savedHealth), double(savedMax));
        return false;
    }
    in.Sync();
    maxHealth = savedMax;
    health = std::min(savedHealth, savedMax);
    return true;
}
