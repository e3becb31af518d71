/*
 * Holds the one installed services object, falling back to a shared do-nothing base instance while
 * none is installed.
 */
#include "gui/menus/TutorialServices.h"

namespace {

std::unique_ptr<TutorialServices> installed;

} // namespace

TutorialServices& TutorialServices::Get() {
    static TutorialServices none;
    return installed ? *installed : none;
}

void TutorialServices::Install(std::unique_ptr<TutorialServices> services) {
    installed = std::move(services);
}
