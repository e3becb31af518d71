#pragma once
// One screen or phase of the game. The state stack drives exactly one current state: Enter
// when it becomes current, Update once per logic step, Render once per frame, Leave when
// another state replaces it and it moves into the ring of previous states.
class GameState {
public:
    GameState() = default;
    virtual ~GameState() = default;
    GameState(const GameState&) = delete;
    GameState& operator=(const GameState&) = delete;

    virtual void Enter() = 0;
    virtual void Leave() = 0;
    virtual void Update() = 0;
    virtual void Render() = 0;
};
