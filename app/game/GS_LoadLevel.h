#pragma once
// Loads a level over many frames, one step per logic update: the state-machine data, the HUD
// layouts, the resource folders and the texture quality, the collision world and the World
// with its level file, then the World's two time-sliced passes; then it hands over to the
// gameplay state. The loading screen shows until the level is ready, then one black frame.
// While the game purges memory the steps wait in blocks of updates.
#include "app/game/GameState.h"

#include <cstdint>
#include <string>

class GS_LoadLevel : public GameState {
public:
    static constexpr int32_t LastStep = 8;
    // Updates the loader sits out while memory is purged.
    static constexpr int32_t PurgeWaitUpdates = 100;
    static constexpr uint32_t BlackColour = 0xFF000000;

    // Makes the path the loader's level path, shows the loading screen, stops all sound, closes
    // every menu and holds the model housekeeping and the texture streaming until the end.
    explicit GS_LoadLevel(const std::string& levelPath);

    void Enter() override {}
    void Leave() override {}
    void Update() override;
    void Render() override;

    int32_t GetStep() const { return step; }
    bool IsWaitingForFrame() const { return waitingForFrame; }

    // The path of the level being loaded; every new loader overwrites it.
    static const std::string& GetLevelPath();

    // The texture settings of a device class.
    struct TextureQuality {
        int32_t unloadLod;
        int32_t streamingBaseLod;
        unsigned filterMode;
    };
    static TextureQuality TextureQualityFor(int32_t deviceClass);

private:
    // One step's work; true when the loader moves to the next step.
    bool RunStep();
    void MountFoldersAndChooseQuality();
    void MakeWorld();
    void HandOver();

    bool waitingForFrame = true;
    int32_t step = 0;
    int32_t initProgress = 0;
    int32_t finishProgress = 0;
    int32_t waitFrames = 0;
};
