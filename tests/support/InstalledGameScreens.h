#pragma once
// The game's screens installed while the object lives, so that the game rules under test reach
// the real popup and menu stack as they do in the game.
#include "app/game/GameMenuScreens.h"

#include <memory>

namespace test_support {

class InstalledGameScreens {
public:
    InstalledGameScreens() { GameScreens::Install(std::make_unique<GameMenuScreens>()); }
    ~InstalledGameScreens() { GameScreens::Install(nullptr); }
    InstalledGameScreens(const InstalledGameScreens&) = delete;
    InstalledGameScreens& operator=(const InstalledGameScreens&) = delete;
};

} // namespace test_support
