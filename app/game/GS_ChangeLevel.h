#pragma once
// Leaves the level in play for another: its update deletes the gameplay and every earlier
// state, itself included, and starts the loader of the new level with a cleared history.
#include "app/game/GameState.h"

#include <string>

class GS_ChangeLevel : public GameState {
public:
    // The level by name: its file is "levels/<name>.bquarn".
    explicit GS_ChangeLevel(const char* levelName);
    // The level by its file's path (a path of the level table).
    static GS_ChangeLevel* ToPath(const std::string& levelPath);

    void Enter() override {}
    void Leave() override {}
    void Update() override;
    void Render() override;

    const std::string& GetPath() const { return path; }
    // Whether a level name (from data) makes a path inside the game's folder: not empty, not
    // absolute, no ".." part. A refused name is logged.
    static bool AcceptsLevelName(const char* levelName);

private:
    struct ByPath {};
    GS_ChangeLevel(ByPath, std::string levelPath);

    std::string path;
};
