/*
 * Holds the one installed GameScreens object and falls back to a shared do-nothing base while
 * there is none, so callers of Get never have to test for null.
 */
#include "gui/GameScreens.h"

#include "gui/GuiPage.h"

namespace {
std::unique_ptr<GameScreens>& Installed() {
    static std::unique_ptr<GameScreens> screens;
    return screens;
}
} // namespace

GameScreens& GameScreens::Get() {
    static GameScreens none;
    GameScreens* screens = Installed().get();
    return screens ? *screens : none;
}

void GameScreens::Install(std::unique_ptr<GameScreens> screens) {
    // Destroys the previous screens, so a reference kept from an earlier Get dangles afterwards.
    Installed() = std::move(screens);
}

std::unique_ptr<GuiPage> GameScreens::CreatePage(int32_t /*layout*/) const {
    return nullptr;
}
