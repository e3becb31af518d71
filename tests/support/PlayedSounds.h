#pragma once
// A recording stand-in for what the game asks the sound manager to play: from construction to
// destruction it observes one manager and keeps each label PlaySound was asked for, in order,
// sound switched on or not. It must go before the manager does.
#include <string>
#include <vector>

class SoundManager;

class PlayedSounds {
public:
    explicit PlayedSounds(SoundManager& sounds);
    ~PlayedSounds();
    PlayedSounds(const PlayedSounds&) = delete;
    PlayedSounds& operator=(const PlayedSounds&) = delete;

    const std::vector<std::string>& Labels() const { return labels; }
    void Clear() { labels.clear(); }

private:
    SoundManager& sounds;
    std::vector<std::string> labels;
};
