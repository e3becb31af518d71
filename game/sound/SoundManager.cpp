/*
 * Keeps the pause flags, the two gains and the map from play ids to emitters. The calls here
 * change just this state, which the getters read back; none of them reaches the audio engine.
 */
#include "game/sound/SoundManager.h"

namespace {

// Clamps to 0.0 through 2.0: 50 gives 0.5, 250 gives 2.0 and -10 gives 0.
float GainOf(int32_t percent) {
    if (percent >= 200) return 2.0f;
    if (percent <= 0) return 0.0f;
    return static_cast<float>(percent) / 100.0f;
}

} // namespace

void SoundManager::Init() {
    initialised = true;
}

void SoundManager::PauseMusic(bool) {
    musicPaused = true;
}

void SoundManager::ResumeMusic(bool) {
    musicPaused = false;
}

void SoundManager::PauseSounds(bool withAmbient) {
    soundsPaused = true;
    if (withAmbient) ambientPaused = true;
}

// Clears the ambient flag too, whether or not the pause had included it.
void SoundManager::ResumeSounds() {
    soundsPaused = false;
    ambientPaused = false;
}

// Emitters come with the audio engine's groups; until then nothing plays that could stop.
void SoundManager::StopMusic(int32_t, bool) {}

void SoundManager::StopSounds(bool) {}

void SoundManager::SetMusicVolume(int32_t percent, int32_t) {
    musicGain = GainOf(percent);
}

void SoundManager::SetSfxVolume(int32_t percent, int32_t) {
    sfxGain = GainOf(percent);
}

// A known id gets its emitter replaced; the null handle for an unknown id changes nothing.
void SoundManager::SetPlayingSound(int32_t playId, EmitterHandle emitter) {
    if (emitter == NullEmitter) {
        playingSounds.erase(playId);
        return;
    }
    playingSounds[playId] = emitter;
}

SoundManager::EmitterHandle SoundManager::GetEmitter(int32_t playId) const {
    const auto found = playingSounds.find(playId);
    return found == playingSounds.end() ? NullEmitter : found->second;
}

void SoundManager::Update() {
    ++updateCount;
}
