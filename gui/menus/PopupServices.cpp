/*
 * Keeps one owned services object in a function-local static, created on first use, and falls back
 * to a do-nothing base object while none is installed.
 */
#include "gui/menus/PopupServices.h"

namespace {
std::unique_ptr<PopupServices>& Installed() {
    static std::unique_ptr<PopupServices> services;
    return services;
}
} // namespace

PopupServices& PopupServices::Get() {
    static PopupServices none;
    PopupServices* services = Installed().get();
    return services ? *services : none;
}

void PopupServices::Install(std::unique_ptr<PopupServices> services) {
    Installed() = std::move(services);
}
