#pragma once
// The game's sound manager: the audio engine, the music and sound folders and the state of the
// music and sound groups. The game creates it at start-up and deletes it at shutdown; game code
// reaches it through GetInstance.
#include "audio/SonraEngine.h"
#include "engine/core/InstanceHolder.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class FileSource;

class SoundManager : public InstanceHolder<SoundManager> {
public:
    // The id of an audio engine emitter; the null handle is -1. Counted handles come with the
    // engine's emitters.
    using EmitterHandle = int64_t;
    static constexpr EmitterHandle NullEmitter = -1;

    // Initialises the audio engine and the groups.
    void Init();
    // Each replaces the source held before; the manager owns them.
    void SetMusicSource(std::shared_ptr<FileSource> source) { musicSource = std::move(source); }
    void SetSoundSource(std::shared_ptr<FileSource> source) { soundSource = std::move(source); }
    FileSource* GetMusicSource() const { return musicSource.get(); }
    FileSource* GetSoundSource() const { return soundSource.get(); }

    // The five music groups; resuming fades in over one second.
    void PauseMusic(bool flag);
    void ResumeMusic(bool flag);
    // Every group outside the music; the flag includes the ambient loops.
    void PauseSounds(bool withAmbient);
    void ResumeSounds();
    void StopMusic(int32_t fadeMs, bool force);
    void StopSounds(bool withAmbient);

    // Gain = percent / 100, 2.0 from 200 up; the music group, respectively every other group.
    void SetMusicVolume(int32_t percent, int32_t fadeMs);
    void SetSfxVolume(int32_t percent, int32_t fadeMs);
    float GetMusicGain() const { return musicGain; }
    float GetSfxGain() const { return sfxGain; }

    // The table of playing sounds: a play id maps to its emitter while the sound plays. The
    // null handle is not entered; the id's entry goes instead.
    void SetPlayingSound(int32_t playId, EmitterHandle emitter);
    // The emitter of the play id, or the null handle when it has ended or never played.
    EmitterHandle GetEmitter(int32_t playId) const;
    size_t GetPlayingSoundCount() const { return playingSounds.size(); }

    // Once per game-state update; every 200 ms it drops finished emitters.
    void Update();

    // The audio engine singleton, taken at construction.
    SonraEngine& GetEngine() { return *engine; }
    bool IsInitialised() const { return initialised; }
    bool IsMusicPaused() const { return musicPaused; }
    bool AreSoundsPaused() const { return soundsPaused; }
    bool AreAmbientLoopsPaused() const { return ambientPaused; }
    uint32_t GetUpdateCount() const { return updateCount; }

    // A one-shot sound by label at a world position; its play id. Only recorded until sound
    // playing comes: a recorded sound plays until it is stopped.
    int32_t PlaySound(const char* label, float, float, float) {
        playedSounds.push_back(label);
        liveSoundIds.push_back(nextSoundId);
        return nextSoundId++;
    }
    bool IsPlaying(int32_t id) const {
        for (int32_t live : liveSoundIds)
            if (live == id) return true;
        return false;
    }
    void StopSound(int32_t id, float /*fadeSeconds*/) {
        for (size_t i = 0; i < liveSoundIds.size(); ++i)
            if (liveSoundIds[i] == id) {
                liveSoundIds.erase(liveSoundIds.begin() + long(i));
                return;
            }
    }
    const std::vector<std::string>& GetPlayedSounds() const { return playedSounds; }
    void ClearPlayedSounds() { playedSounds.clear(); }

private:
    std::vector<std::string> playedSounds;
    std::vector<int32_t> liveSoundIds;
    int32_t nextSoundId = 1;
    SonraEngine* engine = GetSonraEngine();
    std::shared_ptr<FileSource> musicSource;
    std::shared_ptr<FileSource> soundSource;
    std::map<int32_t, EmitterHandle> playingSounds;
    float musicGain = 1.0f;
    float sfxGain = 1.0f;
    bool initialised = false;
    bool musicPaused = false;
    bool soundsPaused = false;
    bool ambientPaused = false;
    uint32_t updateCount = 0;
};
