// A sound pack file: the whole load, then every query over the slots it made and a run of
// event picks and resets.
#include "audio/SoundPack.h"
#include "tests/fuzz/FuzzInput.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& path = WriteFuzzFile(data, size);
    SoundPack pack;
    // Seeding from the input's size makes draws from the drand48 family repeat when the same input
    // is run again.
    srand48(long(size));
    if (pack.Load(path.c_str())) {
        // The range takes in one uid below the first slot and one past the last: with 3 slots it
        // asks for -1, 0, 1, 2 and 3.
        for (int32_t uid = -1; uid <= pack.GetSoundSlotCount(); ++uid) {
            SoundParams params;
            SoundInfo info;
            const char* text = nullptr;
            pack.GetSoundParams(uid, &params);
            pack.GetSoundInfo(uid, &info);
            for (int32_t i = -1; i <= info.customCount; ++i)
                pack.GetSoundCustomParam(uid, i, &text);
            if (info.label) pack.FindSound(info.label);
        }
        for (int32_t uid = -1; uid <= pack.GetBankSlotCount(); ++uid) {
            SoundBankInfo bank;
            SoundGroupInfo group;
            pack.GetBankInfo(uid, &bank);
            pack.GetGroupInfo(uid, &group);
        }
        // No event count is asked for here, so a fixed range of -1 to 63 stands in for it. The
        // picks come before the reset, so that ResetEvent meets an event that has already been
        // picked from.
        for (int32_t uid = -1; uid < 64; ++uid) {
            int32_t sound = -1;
            for (int pick = 0; pick < 8; ++pick) pack.PickEventSound(uid, &sound);
            SoundEventData events;
            pack.GetEventData(uid, &events);
            pack.PickEventSound(uid, &sound);
            pack.ResetEvent(uid);
            const char* text = nullptr;
            pack.GetEventCustomParam(uid, 0, &text);
        }
        uint32_t mask = 0;
        pack.GetGroupMask("music", &mask);
    }
    EndFuzzInput();
    return 0;
}
