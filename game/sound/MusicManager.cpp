/*
 * Holds the level's music settings and moves its three names to and from a stream. Reset restores
 * the starting values but keeps the array name, and Update then counts the start delay down to 0.
 */
#include "game/sound/MusicManager.h"

#include "engine/core/StreamStrings.h"

namespace {

// The label of no ambience.
const char* const NoLabel = "none";

} // namespace

MusicManager::MusicManager() {
    Reset();
}

void MusicManager::Reset() {
    state = 0;
    waitMs = 0;
    explorationFadeMs = ExplorationFadeMs;
    dayAmbience = PooledString(NoLabel);
    nightAmbience = PooledString(NoLabel);
    dayAmbienceId = NoPlayId;
    nightAmbienceId = NoPlayId;
    startDelay = StartDelaySteps;
}

void MusicManager::Update() {
    if (startDelay > 0) --startDelay;
}

void MusicManager::SetAmbienceLabels(const PooledString& day, const PooledString& night) {
    dayAmbience = day;
    nightAmbience = night;
}

void MusicManager::Save(WritableStream& stream) const {
    WritePooledString(stream, musicArrayName);
    WritePooledString(stream, dayAmbience);
    WritePooledString(stream, nightAmbience);
}

// Must read in Save's order. A Reset after this would put both labels back to "none".
void MusicManager::Load(Stream& stream) {
    musicArrayName = ReadPooledString(stream);
    dayAmbience = ReadPooledString(stream);
    nightAmbience = ReadPooledString(stream);
}
