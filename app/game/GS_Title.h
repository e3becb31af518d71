#pragma once
// The title screen: it shows the title menu and, from its third update on, starts the loader of
// the level that the application's "level" property names. An unsafe path (absolute, or with a
// ".." part) is logged once and never loaded.
#include "app/game/GameState.h"

#include <cstdint>
#include <string>

class GS_Title : public GameState {
public:
    static constexpr int32_t TitleMenu = 0;

    GS_Title();

    void Enter() override {}
    void Leave() override {}
    void Update() override;
    void Render() override;

    // Whether a level path stays inside the game's folder.
    static bool IsSafeLevelPath(const std::string& path);

private:
    int32_t frameCount = 0;
    std::string rejectedPath; // the last unsafe path logged
};
