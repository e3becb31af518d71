// The player's common save record read from the input: the progression fields, the horse name,
// the weapons and the health. Whatever the bytes, what was taken lies within the player's
// level list, weapon slots and outfit parts.
#include "game/characters/Player.h"
#include "game/combat/DamageReceiver.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Player::hooks = {};
    Player::hooks.isCommonPass = [] { return true; };
    {
        Player player;
        player.InitDamage(100.0f, 1, &player);
        auto stream = FuzzStream(data, size, "player progress");
        player.Load(*stream);
        if (player.level != 0 || player.returnWeaponSlot != -1) __builtin_trap();
        for (int32_t part : player.outfitParts)
            if (part < 0) __builtin_trap();
    }
    Player::hooks = {};
    DamageReceiver::receivers.ClearAll();
    EndFuzzInput();
    return 0;
}
