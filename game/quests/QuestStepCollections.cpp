// The collection steps: the list of the active ones, their checks against the inventory as
// items come and go, and the list's part of the quests' save.
#include "engine/core/DataReader.h"
#include "engine/core/StreamStrings.h"
#include "engine/core/WritableStream.h"
#include "game/quests/Inventory.h"
#include "game/quests/ItemDef.h"
#include "game/quests/Quest.h"
#include "game/quests/QuestLinker.h"
#include "game/quests/QuestServices.h"
#include "game/quests/QuestStep.h"
#include "game/quests/QuestStepCollection.h"

#include <algorithm>

namespace {

// A name: a 16-bit length and at least no bytes.
constexpr uint32_t MinNameSize = 2;

bool IsHiddenType(const Quest* quest) {
    return quest &&
           (quest->type == Quest::TypeByProximity || quest->type == Quest::TypeStepByProximity);
}

// Compares addresses without dereferencing them, so it can be asked about a step that may already
// be gone.
bool Contains(const std::vector<QuestStep*>& steps, const QuestStep* step) {
    return std::find(steps.begin(), steps.end(), step) != steps.end();
}

} // namespace

void QuestStep::LeaveCollections() {
    std::erase(activeCollections, this);
}

// Leaving first keeps a step from being listed twice; for a step not yet listed it does nothing.
void QuestStep::ActivateCollection() {
    LeaveCollections();
    activeCollections.push_back(this);
    UpdateCollectionProgress(*this);
}

void QuestStep::UpdateCollectionProgress(QuestStep& step) {
    QuestLinker* linker = step.quest ? step.quest->linker : nullptr;
    if (!linker || !step.collection) return;
    linker->progressTotal = step.collection->NeededTotal();
    linker->progressDone = step.collection->OwnedTotal();
}

bool QuestStep::IsItemWanted(const ItemDef* item) {
    for (const QuestStep* step : activeCollections)
        if (step->collection && step->collection->Lists(item)) return true;
    return false;
}

void QuestStep::CheckCollections(const ItemDef* item) {
    // Gathered over the loop so that a single save request follows once the steps are updated,
    // however many hidden quests they belong to.
    bool hidden = false;
    // The success events may run scripts: the steps are those of the list as the check began
    // that are still in it.
    const std::vector<QuestStep*> steps = activeCollections;
    for (QuestStep* step : steps) {
        if (!Contains(activeCollections, step) || !step->collection) continue;
        const QuestLinker* linker = step->quest ? step->quest->linker : nullptr;
        if (item && linker && IsItemWanted(item))
            QuestServices::Get().SendTrackingEvent(
                WantedItemEvent, {linker->trackingId, item->trackingId,
                                  QuestStepCollection::OwnedCount(item), item->categoryText});
        if (step->collection->CheckComplete()) step->state = StateDone;
        UpdateCollectionProgress(*step);
        hidden = hidden || IsHiddenType(step->quest);
    }
    if (hidden) SaveHiddenProgress(false);
}

void QuestStep::RecheckCollections() {
    // A copy, because Reset and Activate below may change activeCollections, which would
    // invalidate an iterator over it.
    const std::vector<QuestStep*> steps = activeCollections;
    for (QuestStep* step : steps) {
        if (!Contains(activeCollections, step) || !step->collection) continue;
        UpdateCollectionProgress(*step);
        // Only a done step that has fallen short goes on: with 3 wanted, a drop from 3 owned to 2
        // reopens it, while a drop from 5 to 4 leaves it done.
        if (step->state != StateDone || step->collection->IsComplete()) continue;
        // Activate acts on inactive steps alone, so without this Reset the step would stay done.
        step->Reset();
        step->Activate();
        if (step->quest)
            for (QuestStep* next : step->quest->steps)
                if (next->prevQuestStep == step) next->Reset();
    }
}

// Writes a 32-bit count, then the names in list order. ActivateNamedSteps goes through them in
// that same order, so the most recently activated step comes last again.
void QuestStep::SaveActiveSteps(WritableStream& stream) {
    const uint32_t count = uint32_t(activeCollections.size());
    stream.Write(&count, sizeof count);
    for (const QuestStep* step : activeCollections)
        WritePooledString(stream, step->GetName() ? *step->GetName() : PooledString::Empty);
}

bool QuestStep::LoadActiveSteps(Stream& stream) {
    DataReader in(stream, "the active collection steps");
    std::vector<PooledString> names;
    if (!ReadActiveStepNames(in, names)) return false;
    ActivateNamedSteps(names);
    return true;
}

bool QuestStep::ReadActiveStepNames(DataReader& in, std::vector<PooledString>& names) {
    uint32_t count = 0;
    // The count is tested against the data before the list is sized by it, so a damaged count
    // cannot ask for a huge allocation: 1000 names need at least 2000 bytes. After a failure the
    // names may be partly filled and must not be used.
    if (!in.U32(count) || !in.CanHold(count, MinNameSize, "step names")) return false;
    names.assign(count, PooledString());
    for (PooledString& name : names)
        if (!in.Text(name)) return false;
    return true;
}

void QuestStep::ActivateNamedSteps(const std::vector<PooledString>& names) {
    auto named = [](const PooledString& name) {
        return
            [&name](const QuestStep* step) { return step->GetName() && *step->GetName() == name; };
    };
    for (const PooledString& name : names) {
        if (std::any_of(activeCollections.begin(), activeCollections.end(), named(name))) continue;
        // Where steps share a name, the one constructed first is taken.
        const auto found = std::find_if(registry.begin(), registry.end(), named(name));
        if (found == registry.end()) continue;
        QuestStep* step = *found;
        step->Activate();
        // Activate does nothing for a step whose restored state is already active or done, so
        // putting such a step back in the list needs this separate call.
        if (step->collection) step->ActivateCollection();
    }
    // Waits until the named steps are listed; the null item makes it a plain check that sends no
    // tracking events.
    CheckCollections(nullptr);
}
