/*
 * Holds the one installed service object; Install destroys the previous one, so references from
 * Get must not be kept.
 */
#include "gui/menus/MenuServices.h"

namespace {

std::unique_ptr<MenuServices> installed;

} // namespace

MenuServices& MenuServices::Get() {
    static MenuServices none;
    return installed ? *installed : none;
}

void MenuServices::Install(std::unique_ptr<MenuServices> services) {
    installed = std::move(services);
}
