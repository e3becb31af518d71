/*
 * Holds the one installed services object; until there is one, Get returns a shared do-nothing
 * instance.
 */
#include "game/quests/QuestServices.h"

namespace {

std::unique_ptr<QuestServices> installed;

} // namespace

QuestServices& QuestServices::Get() {
    static QuestServices none;
    return installed ? *installed : none;
}

void QuestServices::Install(std::unique_ptr<QuestServices> services) {
    installed = std::move(services);
}
