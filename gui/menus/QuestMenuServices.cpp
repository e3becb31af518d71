/*
 * Holds the one installed services object and falls back to a shared do-nothing base without it.
 */
#include "gui/menus/QuestMenuServices.h"

namespace {

std::unique_ptr<QuestMenuServices> installed;

} // namespace

QuestMenuServices& QuestMenuServices::Get() {
    static QuestMenuServices none;
    return installed ? *installed : none;
}

void QuestMenuServices::Install(std::unique_ptr<QuestMenuServices> services) {
    installed = std::move(services);
}
