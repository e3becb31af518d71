#pragma once
// The game's sound manager, its single entry to sound: plays sound-pack labels and events at a
// position and files each started emitter under a play id; owns the music and effects controls,
// the sound-file caches and the sound pack. The game creates it at start-up and deletes it at
// shutdown; game code reaches it through GetInstance. Logic thread only.
#include "audio/DataSourceHandle.h"
#include "audio/EmitterHandle.h"
#include "audio/SonraEngine.h"
#include "audio/SoundPack.h"
#include "engine/core/InstanceHolder.h"
#include "engine/core/PooledString.h"
#include "engine/core/Vec3.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <unordered_map>

class FileSource;

// The options' switches; PlaySound plays nothing without sound, PlayMusic nothing without both.
extern bool SoundEnabled;
extern bool MusicEnabled;

class SoundManager : public InstanceHolder<SoundManager> {
public:
    static constexpr int32_t NoPlayId = -1;
    // The emitter status bit of a fade out or a fade towards pause.
    static constexpr int32_t FadingStatusBit = 0x20;
    static constexpr int32_t PausedStatus = 2;
    static constexpr int32_t CleanUpIntervalMs = 200;
    static inline const EmitterHandle NullEmitter{};
    static inline const DataSourceHandle NullSource{};
    // Group 1 for the sounds folder's files, group 0 for the music folder's.
    static constexpr int32_t SoundFileGroup = 1;
    static constexpr int32_t MusicFileGroup = 0;

    SoundManager();
    ~SoundManager();

    // Starts the engine, sets its 3D model and reads "soundpack" with its priority banks.
    void Init();
    // Each replaces the source held before; the manager owns them.
    void SetMusicSource(std::shared_ptr<FileSource> source) { musicSource = std::move(source); }
    void SetSoundSource(std::shared_ptr<FileSource> source) { soundSource = std::move(source); }
    FileSource* GetMusicSource() const { return musicSource.get(); }
    FileSource* GetSoundSource() const { return soundSource.get(); }

    // A sound or an event by label at a world position; its play id, or -1.
    int32_t PlaySound(const PooledString& label, const Vec3& position, uint32_t fadeMs);
    int32_t PlaySound(const char* label, float x, float y, float z) {
        return PlaySound(PooledString(label ? label : ""), Vec3{x, y, z}, 0);
    }
    int32_t PlayDataSource(const DataSourceHandle& source, const Vec3& position, uint32_t fadeMs);
    // Stops the music first unless it is paused; -1 when sound or music is off.
    int32_t PlayMusic(const PooledString& label, uint32_t fadeMs);
    bool IsPlaying(int32_t playId);
    // Stops one play id's emitter; the id stays mapped until the next clean-up.
    void StopSound(int32_t playId, float fadeSeconds);
    // The emitter of the play id, or the null handle when it has been cleaned up or never played.
    const EmitterHandle& GetEmitter(int32_t playId) const;
    size_t GetPlayingSoundCount() const { return playIds.size(); }

    // The five music groups.
    void PauseMusic();
    void ResumeMusic();
    void StopMusic(uint32_t fadeMs, bool force);
    // Stops, with the fade, the unpaused music emitters whose sound is the label's.
    void StopMusicByLabel(const PooledString& label, uint32_t fadeMs);
    // Some music emitter plays and is not fading out.
    bool IsMusicPlaying();
    // For every music emitter; the engine ignores those that play no interactive music.
    void SetInteractiveMusicState(const char* state);
    // Every group outside the music; the flag includes the ambient loops.
    void PauseSounds(bool withAmbient);
    void ResumeSounds();
    void StopSounds(bool withAmbient);
    // Every emitter of the named group (exact name); resuming takes the paused ones, over 1 s.
    void PauseGroup(const char* name);
    void ResumeGroup(const char* name);
    // The looping sounds outside the music and the ambient loops.
    void PauseLoopingSounds();
    void ResumeLoopingSounds();

    // The label's sound, or the one its event picks (which draws and advances the event): its
    // distances (1 and the largest float when there is none) and whether it loops (a native
    // music file always does).
    float GetSoundRefDistance(const PooledString& label);
    float GetSoundMaxDistance(const PooledString& label);
    bool IsSoundLooping(const PooledString& label);

    // Gain = percent / 100, 2.0 from 200 up; the "MUSIC" mask, respectively its complement.
    void SetMusicVolume(int32_t percent, int32_t fadeMs);
    void SetSfxVolume(int32_t percent, int32_t fadeMs);
    float GetMusicGain() const { return musicGain; }
    float GetSfxGain() const { return sfxGain; }

    // The cached data source of a sound-pack label, failures included.
    const DataSourceHandle& GetSoundData(const PooledString& label);
    // Loads the file of one sound of the pack; false when the label names no sound or its path
    // cannot be formed.
    bool LoadSoundData(DataSourceHandle& handle, const PooledString& label);

    // A file of the sounds (music) folder, its decoder from the extension, loaded once and
    // cached. A file that fails is not cached, so the next call tries again; a name that is
    // absolute or holds "..", a path that is too long or a missing folder gives the null handle
    // with one log line (a missing folder with none).
    const DataSourceHandle& GetFileSoundData(const PooledString& name);
    const DataSourceHandle& GetMusicFileSoundData(const PooledString& name);

    // Once per logic step; every 200 ms it drops finished emitters.
    void Update(uint32_t stepMs);
    void Update();

    SonraEngine& GetEngine() { return *engine; }
    SoundPack& GetPack() { return pack; }
    bool IsInitialised() const { return initialised; }
    bool IsMusicPaused() const { return musicPaused; }
    bool AreSoundsPaused() const { return soundsPaused; }
    bool AreAmbientLoopsPaused() const { return ambientPaused; }
    uint32_t GetUpdateCount() const { return updateCount; }

    // Told each label PlaySound is asked for, before the sound switch is read; a test's
    // recording stand-in sets it, the game leaves it empty.
    using PlayObserver = std::function<void(const PooledString& label)>;
    void SetPlayObserver(PlayObserver observer) { playObserver = std::move(observer); }

private:
    using FileCache = std::unordered_map<PooledString, DataSourceHandle, PooledStringHash>;

    const DataSourceHandle& GetFolderFileData(FileSource* folder, FileCache& cache,
                                              const PooledString& name, int32_t group);
    bool IsMusicEmitter(const EmitterHandle& emitter) const;
    bool IsInGroup(const EmitterHandle& emitter, const char* name) const;
    bool IsLoopingSound(const EmitterHandle& emitter);
    int32_t UidOf(const EmitterHandle& emitter);

    SonraEngine* engine = GetSonraEngine();
    std::shared_ptr<FileSource> musicSource;
    std::shared_ptr<FileSource> soundSource;
    SoundPack pack;
    std::unordered_map<PooledString, DataSourceHandle, PooledStringHash> packCache;
    FileCache soundFileCache;
    FileCache musicFileCache;
    std::map<int32_t, EmitterHandle> playIds;
    int32_t nextPlayId = 0;
    int32_t updateCountdown = 0;
    float musicGain = 1.0f;
    float sfxGain = 1.0f;
    bool initialised = false;
    bool musicPaused = false;
    bool soundsPaused = false;
    bool ambientPaused = false;
    uint32_t updateCount = 0;
    PlayObserver playObserver;
};
