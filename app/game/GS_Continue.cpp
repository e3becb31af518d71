#include "app/game/GS_Continue.h"

#include "app/game/GS_LoadLevel.h"
#include "app/game/Game.h"
#include "app/game/GameStateStack.h"

void GS_Continue::Update() {
    if (updateCount < 2) {
        ++updateCount;
        return;
    }
    Game* game = Game::GetInstance();
    std::string path = game ? game->LoadLastLevel() : std::string();
    // A last level that is no text would load "" and later save a level without a name.
    if (path.empty()) path = Game::FirstLevelPath;
    GameStateStack::ChangeState(new GS_LoadLevel(path));
}
