// A weapon handler's save record, read onto three equipped slots (one current). The record has
// no count of its own: whatever it holds, it may name no slot outside the three.
#include "game/combat/WeaponDef.h"
#include "game/combat/WeaponHandler.h"
#include "scene/models/ModelManager.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static WeaponDef definitions[3];
    definitions[1].weaponType = 7;
    definitions[2].weaponType = 9;
    {
        WeaponHandler weapons;
        weapons.AllocateSlots(3);
        for (int32_t i = 0; i < 3; ++i) weapons.SetWeapon(i, &definitions[i]);
        weapons.SelectWeapon(0, false, false);
        auto stream = FuzzStream(data, size, "weapon save");
        weapons.LoadWeapons(*stream);
        weapons.GetCurrent()->ApplyDamageUpgrade(10.0f);
        weapons.RequestWeaponSwitch(weapons.GetPreviousIndex(), true);
        weapons.CompleteSwitch();
    }
    ModelManager::Destroy();
    EndFuzzInput();
    return 0;
}
