// The quest save blocks as save_quests, save_hiddenquests, a level's hidden-quest file and the
// level's object save hold them, read by a small level of quests: linkers with and without a
// quest and iterations, a hidden linker whose quest has one step of two counters, and a
// collection step. The first byte picks the reader, the rest is its data.
#include "game/quests/Quest.h"
#include "game/quests/QuestLinker.h"
#include "game/quests/QuestStep.h"
#include "game/quests/QuestStepCollection.h"
#include "game/quests/QuestStepCondition.h"
#include "game/quests/QuestStepCounter.h"
#include "tests/fuzz/FuzzInput.h"
#include "world/WorldObject.h"

#include <memory>

namespace {

// Constructed before the level's objects, so that the lists hold only those.
struct EmptyLists {
    EmptyLists() { QuestStep::ResetLists(); }
};

struct QuestLevel : EmptyLists {
    QuestLevel() {
        Quest::gameHooks = {};
        Quest::gameHooks.questSaving = [] { return true; };
        main.numLevels = 3;
        mainLinker.iterations.resize(2);
        mainLinker.cooldownEnds.assign(2, 0);
        mainLinker.SetName(&mainName);
        main.linker = &mainLinker;
        QuestLinker::LinkQuest(&mainLinker, &main);
        hidden.type = Quest::TypeStepByProximity;
        hiddenLinker.type = Quest::TypeStepByProximity;
        hidden.linker = &hiddenLinker;
        QuestLinker::LinkQuest(&hiddenLinker, &hidden);
        loose.type = Quest::TypeByProximity;
        loose.iterations.resize(1);
        loose.cooldownEnds.assign(1, 0);
        only.SetName(&onlyName);
        only.quest = &hidden;
        hidden.steps.push_back(&only);
        condition.counters = {&first, &second};
        only.conditions.push_back(&condition);
        gather.SetName(&gatherName);
        gather.quest = &main;
        main.steps.push_back(&gather);
        gather.collection = &collection;
        door.SetName(&doorName);
        Quest::hiddenStateObjects = {&door};
    }
    ~QuestLevel() {
        Quest::hiddenStateObjects.clear();
        Quest::gameHooks = {};
    }

    PooledString mainName{"Main"}, onlyName{"Only"}, gatherName{"Gather"}, doorName{"Door"};
    QuestStepCounter first, second;
    QuestStepCondition condition;
    QuestStepCollection collection;
    WorldObject door;
    Quest main, hidden;
    QuestLinker mainLinker, hiddenLinker, loose;
    QuestStep only, gather;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    {
        QuestLevel level;
        auto stream = FuzzStream(data + 1, size - 1, "save_quests");
        switch (data[0] % 5) {
        case 0:
            QuestLinker::LoadAll(*stream);
            break;
        case 1:
            QuestLinker::LoadHidden(*stream);
            break;
        case 2:
            Quest::LoadEnabledStates(*stream);
            break;
        case 3:
            level.only.Load(*stream);
            break;
        default:
            QuestStep::LoadActiveSteps(*stream);
            break;
        }
    }
    EndFuzzInput();
    return 0;
}
