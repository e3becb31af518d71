#pragma once
// The first state of a game whose language is known: after two updates it resumes the level the
// player was last in.
#include "app/game/GameState.h"

#include <cstdint>

class GS_Continue : public GameState {
public:
    void Enter() override {}
    void Leave() override {}
    // The first two calls only count; the third starts the loader of the last level.
    void Update() override;
    void Render() override {}

    int32_t GetUpdateCount() const { return updateCount; }

private:
    int32_t updateCount = 0;
};
