// A character's saved health (8 bytes) read onto an NPC and the player, then hits made from the
// rest of the input: each 16-byte record is an amount, a duration, a part factor and a shot id
// byte with flags, so that any float (NaN, infinities, huge values) meets the damage formula,
// the number's rounding and damage over time.
#include "game/ai/Npc.h"
#include "game/characters/Player.h"
#include "game/combat/Damage.h"
#include "game/combat/DamageReceiver.h"
#include "gui/FloatingTextManager.h"
#include "tests/fuzz/FuzzInput.h"

#include <cstring>

namespace {

constexpr size_t HealthBytes = 8;
constexpr size_t HitBytes = 16;
constexpr size_t MaxHits = 64;
constexpr int MaxTicks = 8;

float FloatAt(const uint8_t* p) {
    float f = 0.0f;
    std::memcpy(&f, p, sizeof f);
    return f;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FloatingTextManager texts;
    Npc npc;
    Player player;
    npc.InitDamage(100.0f, 1, &npc);
    player.InitDamage(100.0f, 1, &player);
    auto stream = FuzzStream(data, size < HealthBytes ? size : HealthBytes, "health");
    npc.LoadHealth(*stream);
    npc.parts.resize(1);
    for (size_t at = HealthBytes, hits = 0; at + HitBytes <= size && hits < MaxHits;
         at += HitBytes, ++hits) {
        const uint8_t* p = data + at;
        DamageReceiver& target = (p[12] & 1) ? static_cast<DamageReceiver&>(player) : npc;
        Damage damage;
        damage.Kinetic = FloatAt(p);
        damage.hitFactor = FloatAt(p + 4);
        std::memcpy(&damage.durationMs, p + 8, sizeof damage.durationMs);
        damage.hitId = int32_t(int8_t(p[13]));
        damage.DamagePerSecond = (p[12] & 2) != 0;
        npc.parts[0].damageFactor = FloatAt(p + 4);
        npc.lastHitPart = (p[12] & 4) ? 0 : int32_t(int8_t(p[14]));
        target.ApplyDamage(nullptr, damage, (p[12] & 8) != 0, nullptr);
        for (int tick = 0; tick < MaxTicks && target.GetDamageOverTime(); ++tick)
            target.UpdateDamageOverTime();
        target.AddHealth(FloatAt(p + 12));
        // Health stays a number within its bounds, whatever the hits were.
        for (const DamageReceiver* r :
             {static_cast<DamageReceiver*>(&npc), static_cast<DamageReceiver*>(&player)})
            if (!(r->health >= 0.0f && r->health <= r->maxHealth)) __builtin_trap();
    }
    DamageReceiver::receivers.ClearAll();
    EndFuzzInput();
    return 0;
}
