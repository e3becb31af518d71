/*
 * Get returns the installed services or one shared default; Install destroys the previous object,
 * which ends references to it.
 */
#include "gui/menus/ResultScreenServices.h"

namespace {

std::unique_ptr<ResultScreenServices> installed;

} // namespace

ResultScreenServices& ResultScreenServices::Get() {
    static ResultScreenServices none;
    return installed ? *installed : none;
}

void ResultScreenServices::Install(std::unique_ptr<ResultScreenServices> services) {
    installed = std::move(services);
}
