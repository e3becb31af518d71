#include "game/quests/QuestStep.h"

#include "game/quests/Quest.h"
#include "game/quests/QuestLinker.h"

void QuestStep::Activate() {
    if (state != StateInactive) return;
    state = StateActive;
    if (quest) quest->Start();
}

void QuestStep::UpdateObjectiveReminder(int32_t /*ms*/, bool /*reset*/) {}

void QuestStep::ResetLists() {
    Quest::quests.ClearAll();
    QuestLinker::linkers.ClearAll();
}
