// A quest's progress record as the quest saves hold it, read by a quest of three levels.
#include "game/quests/Quest.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        Quest quest;
        quest.numLevels = 3;
        auto stream = FuzzStream(data, size, "save_quests");
        quest.Load(*stream);
    }
    EndFuzzInput();
    return 0;
}
