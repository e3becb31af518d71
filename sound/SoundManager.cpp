/*
 * Turns sound labels into playing emitters and controls them afterwards by play id or by group. A
 * label is resolved through the pack to a cached data source, an emitter is created from it with
 * the pack's parameters, and the emitter is kept in playIds under a new number. The pause, resume
 * and stop functions walk that map and pick emitters by their group in the pack. Update drops
 * finished emitters at intervals, after which their ids find the null emitter. Init must have
 * loaded the pack before labels can be resolved.
 */
#include "sound/SoundManager.h"

#include "audio/SonraFileLoading.h"
#include "engine/core/Application.h"
#include "engine/core/FilePath.h"
#include "engine/core/FileSource.h"
#include "engine/core/Log.h"
#include "engine/core/System.h"

#include <cfloat>
#include <cstdio>
#include <cstdlib>

// Turning this off refuses new sounds by label, music included; it does not stop those already
// playing.
bool SoundEnabled = true;
bool MusicEnabled = true;

namespace {

// A sound counts as music when the pack puts it in one of these groups.
constexpr const char* MusicGroups[] = {"m_ambiance", "m_quest", "M_INT", "m_cutscenes", "m_combat"};
// Ambient sounds are spared by PauseSounds and StopSounds unless the caller includes them.
constexpr const char* AmbientGroup = "sfx_amb";
constexpr const char* MusicMaskLabel = "MUSIC";
constexpr const char* SoundPackName = "soundpack";
constexpr const char* SoundFolder = "audio/";
constexpr size_t MaxSoundPath = 256;
constexpr size_t MaxFolderFilePath = 1024;
constexpr int32_t DistanceModelId = 2;
constexpr int32_t DistanceModel = 3;
constexpr int32_t DopplerId = 0;
constexpr float Doppler = 2.0f;
constexpr int32_t SpeedOfSoundId = 1;
constexpr float SpeedOfSound = 1497.0f;
constexpr int32_t RelativeParameter = 0;
constexpr int32_t MaxDistanceParameter = 1;
constexpr int32_t RefDistanceParameter = 2;
constexpr int32_t RolloffParameter = 3;
constexpr int32_t BusParameter = 0;
constexpr float ResumeFadeSeconds = 1.0f;
constexpr uint32_t DefaultStepMs = 40;
// IsSoundLooping answers true for sounds of this format whatever their loop flag says.
constexpr int32_t NativeMusicFormat = 4;

// Percent to gain, held between 0 and 2: 150 gives 1.5, 250 gives 2 and -10 gives 0.
float GainOf(int32_t percent) {
    if (percent >= 200) return 2.0f;
    if (percent <= 0) return 0.0f;
    return static_cast<float>(percent) * 0.01f;
}

float Seconds(uint32_t ms) {
    return static_cast<float>(ms) * 0.001f;
}

// min + (max - min) * 0.01 * r with r in 0..100.
float RandomFactor(float low, float high) {
    // The modulus is 101 so that both ends can come up: low 0.8 and high 1.2 give 0.8 for r = 0,
    // 1.0 for 50 and 1.2 for 100.
    const long r = lrand48() % 101;
    return low + (high - low) * 0.01f * static_cast<float>(r);
}

} // namespace

SoundManager::SoundManager() = default;

SoundManager::~SoundManager() {
    // The handles drop their references while the engine still lives.
    playIds.clear();
    packCache.clear();
    soundFileCache.clear();
    musicFileCache.clear();
}

void SoundManager::Init() {
    initialised = true;
    if (!engine) return;
    engine->Initialize();
    engine->Set3DGeneralParameteri(DistanceModelId, DistanceModel);
    engine->Set3DGeneralParameterf(DopplerId, Doppler);
    engine->Set3DGeneralParameterf(SpeedOfSoundId, SpeedOfSound);
    // Without a pack the engine stays initialised, but no priority banks are set.
    if (!pack.Load(SoundPackName)) return;
    // Bank slot 0 is passed over, and slots that GetBank does not report are left as the engine
    // has them.
    for (int32_t bank = 1; bank < pack.GetBankSlotCount(); ++bank) {
        int32_t threshold = 0, maximum = 0, behaviour = 0;
        if (pack.GetBank(bank, &threshold, &maximum, &behaviour))
            engine->SetPriorityBank(bank, threshold, maximum, behaviour);
    }
}

int32_t SoundManager::PlaySound(const PooledString& label, const Vec3& position, uint32_t fadeMs) {
    // The observer hears the label before the checks, so it is told even when sound is off or
    // there is no engine.
    if (playObserver) playObserver(label);
    if (!SoundEnabled || !engine) return NoPlayId;
    int32_t picked = -1;
    const DataSourceHandle* source = nullptr;
    // The label is tried as an event first. An event picks one sound, whose own label is then
    // loaded; if nothing is picked, the label itself is taken as the sound's name.
    if (pack.PickEventSound(label.c_str(), &picked)) {
        SoundParams params;
        pack.GetSoundParams(picked, &params);
        source = &GetSoundData(PooledString(params.label ? params.label : ""));
    } else {
        source = &GetSoundData(label);
    }
    if (source->IsInvalid()) return NoPlayId;
    return PlayDataSource(*source, position, fadeMs);
}

int32_t SoundManager::PlayDataSource(const DataSourceHandle& source, const Vec3& position,
                                     uint32_t fadeMs) {
    SoundParams params;
    // The parameters are found by the uid on the data source, so one without a matching uid in the
    // pack is not played.
    if (!engine || !pack.GetSoundParams(engine->GetUid(source), &params)) return NoPlayId;
    EmitterHandle emitter = engine->CreateEmitter(source, params.priority, nullptr);
    // Mode 0 plays at the listener, mode 1 at a world position, and mode 2 takes the position as
    // an offset from the listener.
    switch (params.pos3d) {
    case 0:
        engine->Set3DEmitterParameteri(emitter, RelativeParameter, 1);
        break;
    case 1:
        engine->Set3DEmitterPosition(emitter, position.x, position.y, position.z);
        break;
    case 2:
        engine->Set3DEmitterParameteri(emitter, RelativeParameter, 1);
        engine->Set3DEmitterPosition(emitter, position.x, position.y, position.z);
        break;
    default:
        break;
    }
    engine->Set3DEmitterParameterf(emitter, RefDistanceParameter, params.refDistance);
    engine->Set3DEmitterParameterf(emitter, MaxDistanceParameter, params.maxDistance);
    engine->Set3DEmitterParameterf(emitter, RolloffParameter, params.rolloff);
    engine->SetDSPEmitterParameter(emitter, BusParameter, params.bus ? params.bus : "");
    float gain = params.baseGain;
    // The random value scales the base and does not replace it: a base of 0.5 with a factor
    // between 0.8 and 1.2 ends between 0.4 and 0.6.
    if (params.randomGain) gain *= RandomFactor(params.minGain, params.maxGain);
    float pitch = params.basePitch;
    if (params.randomPitch) pitch *= RandomFactor(params.minPitch, params.maxPitch);
    engine->SetGain(emitter, gain, 0.0f);
    engine->SetPitch(emitter, pitch, 0.0f);
    // Comes after all the settings, so the sound starts with its final position, gain and pitch.
    engine->Play(emitter, params.loop, Seconds(fadeMs));
    const int32_t id = nextPlayId++;
    // The map now holds the emitter's handle; callers keep just the number.
    playIds.emplace(id, std::move(emitter));
    return id;
}

int32_t SoundManager::PlayMusic(const PooledString& label, uint32_t fadeMs) {
    // 0 is a play id: "nothing tried" answers -1.
    if (!SoundEnabled || !MusicEnabled) return NoPlayId;
    // Must come before PlaySound, or the new track would be stopped with the old ones. The old
    // music fades out while the new one fades in. While music is paused nothing is stopped, so the
    // paused tracks remain for ResumeMusic.
    if (!musicPaused) StopMusic(fadeMs, false);
    return PlaySound(label, Vec3{}, fadeMs);
}

bool SoundManager::IsPlaying(int32_t playId) {
    const EmitterHandle& emitter = GetEmitter(playId);
    if (emitter.IsInvalid() || !engine->IsPlaying(emitter)) return false;
    // A sound with the fading bit set is reported as not playing, so callers may replace it
    // already.
    return (engine->GetStatus(emitter) & FadingStatusBit) == 0;
}

void SoundManager::StopSound(int32_t playId, float fadeSeconds) {
    const EmitterHandle& emitter = GetEmitter(playId);
    if (!emitter.IsInvalid()) engine->Stop(emitter, fadeSeconds);
}

// The reference points into playIds, so it must not be kept across an Update, which may erase the
// entry. Unknown or expired ids give the null emitter.
const EmitterHandle& SoundManager::GetEmitter(int32_t playId) const {
    const auto found = playIds.find(playId);
    return found == playIds.end() ? NullEmitter : found->second;
}

bool SoundManager::IsInGroup(const EmitterHandle& emitter, const char* name) const {
    const int32_t group = pack.FindGroup(name);
    // A name the pack does not know gives a negative group and matches no emitter.
    return group >= 0 && engine->GetGroup(emitter) == group;
}

bool SoundManager::IsMusicEmitter(const EmitterHandle& emitter) const {
    for (const char* name : MusicGroups)
        if (IsInGroup(emitter, name)) return true;
    return false;
}

void SoundManager::PauseMusic() {
    // The flag does not block new music: PlayMusic still starts tracks, but then leaves the
    // existing ones alone.
    musicPaused = true;
    for (const auto& [id, emitter] : playIds)
        if (IsMusicEmitter(emitter)) engine->Pause(emitter, 0.0f);
}

void SoundManager::ResumeMusic() {
    musicPaused = false;
    for (const auto& [id, emitter] : playIds)
        if (IsMusicEmitter(emitter) && engine->GetStatus(emitter) == PausedStatus)
            engine->Resume(emitter, ResumeFadeSeconds);
}

// Paused music survives unless force is set. The entries stay in the map until Update finds their
// emitters done.
void SoundManager::StopMusic(uint32_t fadeMs, bool force) {
    for (const auto& [id, emitter] : playIds)
        if (IsMusicEmitter(emitter) && (force || engine->GetStatus(emitter) != PausedStatus))
            engine->Stop(emitter, Seconds(fadeMs));
}

void SoundManager::StopMusicByLabel(const PooledString& label, uint32_t fadeMs) {
    // Emitters do not carry a label, so it is turned into a uid and compared with that of each
    // emitter's data.
    const int32_t uid = pack.FindSound(label.c_str());
    if (uid < 0) return;
    for (const auto& [id, emitter] : playIds)
        if (IsMusicEmitter(emitter) && engine->GetStatus(emitter) != PausedStatus &&
            UidOf(emitter) == uid)
            engine->Stop(emitter, Seconds(fadeMs));
}

// A track that is fading does not count, so MusicManager may begin counting its silence before the
// fade is over.
bool SoundManager::IsMusicPlaying() {
    for (const auto& [id, emitter] : playIds)
        if (IsMusicEmitter(emitter) && !emitter.IsInvalid() && engine->IsPlaying(emitter) &&
            (engine->GetStatus(emitter) & FadingStatusBit) == 0)
            return true;
    return false;
}

// Reaches just the music emitters present now; a track started later needs its own call.
void SoundManager::SetInteractiveMusicState(const char* state) {
    for (const auto& [id, emitter] : playIds)
        if (IsMusicEmitter(emitter)) engine->SetInteractiveMusicState(emitter, state);
}

void SoundManager::PauseSounds(bool withAmbient) {
    soundsPaused = true;
    if (withAmbient) ambientPaused = true;
    for (const auto& [id, emitter] : playIds)
        if (!IsMusicEmitter(emitter) && (withAmbient || !IsInGroup(emitter, AmbientGroup)))
            engine->Pause(emitter, 0.0f);
}

// Resumes ambient sounds too, whichever way PauseSounds was called, and does not check for the
// paused status as ResumeMusic does.
void SoundManager::ResumeSounds() {
    soundsPaused = false;
    ambientPaused = false;
    for (const auto& [id, emitter] : playIds)
        if (!IsMusicEmitter(emitter)) engine->Resume(emitter, 0.0f);
}

void SoundManager::StopSounds(bool withAmbient) {
    for (const auto& [id, emitter] : playIds)
        if (!IsMusicEmitter(emitter) && (withAmbient || !IsInGroup(emitter, AmbientGroup)))
            engine->Stop(emitter, 0.0f);
}

void SoundManager::PauseGroup(const char* name) {
    for (const auto& [id, emitter] : playIds)
        if (IsInGroup(emitter, name)) engine->Pause(emitter, 0.0f);
}

void SoundManager::ResumeGroup(const char* name) {
    for (const auto& [id, emitter] : playIds)
        if (IsInGroup(emitter, name) && engine->GetStatus(emitter) == PausedStatus)
            engine->Resume(emitter, ResumeFadeSeconds);
}

int32_t SoundManager::UidOf(const EmitterHandle& emitter) {
    // The uid belongs to the data source, so sounds made from the same source share it.
    return engine->GetUid(engine->GetData(emitter));
}

bool SoundManager::IsLoopingSound(const EmitterHandle& emitter) {
    // Music and ambience are left out even when they loop, so pausing loops does not touch them.
    if (IsMusicEmitter(emitter) || IsInGroup(emitter, AmbientGroup)) return false;
    SoundParams params;
    return pack.GetSoundParams(UidOf(emitter), &params) && params.loop;
}

void SoundManager::PauseLoopingSounds() {
    for (const auto& [id, emitter] : playIds)
        if (IsLoopingSound(emitter)) engine->Pause(emitter, 0.0f);
}

void SoundManager::ResumeLoopingSounds() {
    for (const auto& [id, emitter] : playIds)
        if (IsLoopingSound(emitter)) engine->Resume(emitter, 0.0f);
}

// For an event, the distance comes from the sound picked by this query, which need not be the one
// picked when it plays.
float SoundManager::GetSoundRefDistance(const PooledString& label) {
    SoundParams params;
    pack.GetSoundOrEventParams(label.c_str(), &params);
    return params.refDistance;
}

float SoundManager::GetSoundMaxDistance(const PooledString& label) {
    SoundParams params;
    pack.GetSoundOrEventParams(label.c_str(), &params);
    return params.maxDistance;
}

bool SoundManager::IsSoundLooping(const PooledString& label) {
    const int32_t uid = pack.FindSound(label.c_str());
    SoundInfo info;
    if (uid >= 0 && pack.GetSoundInfo(uid, &info) && info.format == NativeMusicFormat) return true;
    SoundParams params;
    return pack.GetSoundOrEventParams(label.c_str(), &params) && params.loop;
}

void SoundManager::SetMusicVolume(int32_t percent, int32_t fadeMs) {
    // Stored even without an engine, so the chosen gain is remembered.
    musicGain = GainOf(percent);
    uint32_t mask = 0;
    pack.GetGroupMask(MusicMaskLabel, &mask);
    if (engine) engine->SetGroupGain(mask, musicGain, Seconds(uint32_t(fadeMs)));
}

void SoundManager::SetSfxVolume(int32_t percent, int32_t fadeMs) {
    sfxGain = GainOf(percent);
    uint32_t mask = 0;
    pack.GetGroupMask(MusicMaskLabel, &mask);
    // The complement of the music mask addresses the other groups: if music held bits 1 and 2,
    // this would set all bits but those two.
    if (engine) engine->SetGroupGain(~mask, sfxGain, Seconds(uint32_t(fadeMs)));
}

const DataSourceHandle& SoundManager::GetSoundData(const PooledString& label) {
    const auto found = packCache.find(label);
    if (found != packCache.end()) return found->second;
    // The entry is created empty and filled in place by LoadSoundData.
    DataSourceHandle& handle = packCache[label];
    // A failure stays cached, so the line is printed once per label.
    if (!LoadSoundData(handle, label)) LogStdoutPrintf("Could not load %s\n", label.c_str());
    return handle;
}

bool SoundManager::LoadSoundData(DataSourceHandle& handle, const PooledString& label) {
    int32_t uid = -1, format = 0, group = 0, bank = 0, mode = 0;
    const char* file = nullptr;
    if (!engine || !pack.GetSoundFile(label.c_str(), &uid, &file, &format, &group, &bank, &mode))
        return false;
    const PooledString fileName(file ? file : "");
    if (!IsSafeResourceName(fileName)) {
        LogPrintf("Sound %s names the file \"%s\", outside the sound folder; it is refused",
                  label.c_str(), fileName.c_str());
        return false;
    }
    char path[MaxSoundPath];
    const int written = std::snprintf(path, sizeof path, "%s%s", SoundFolder, fileName.c_str());
    // snprintf returns the length it needed, so a value of 256 or more means the path was cut
    // short and would name another file. "audio/" takes 6 characters, which leaves 249 for the
    // name.
    if (written < 0 || size_t(written) >= sizeof path) return false;
    handle = LoadDataSourceFromFileWithFlags(path, format, uint32_t(mode), group);
    // A file that failed leaves an invalid handle; both calls then do nothing.
    engine->SetPriorityBankId(handle, bank);
    // PlayDataSource uses this uid to find the sound's parameters again.
    engine->SetUid(handle, uid);
    return !handle.IsInvalid();
}

const DataSourceHandle& SoundManager::GetFileSoundData(const PooledString& name) {
    return GetFolderFileData(soundSource.get(), soundFileCache, name, SoundFileGroup);
}

// Music files have their own folder, cache and group, so a name used in both folders is loaded
// separately for each.
const DataSourceHandle& SoundManager::GetMusicFileSoundData(const PooledString& name) {
    return GetFolderFileData(musicSource.get(), musicFileCache, name, MusicFileGroup);
}

const DataSourceHandle& SoundManager::GetFolderFileData(FileSource* folder, FileCache& cache,
                                                        const PooledString& name, int32_t group) {
    // A hit is answered before the folder and name are looked at; just files that loaded get into
    // the cache.
    const auto found = cache.find(name);
    if (found != cache.end()) return found->second;
    // Before the application installs the folder there is nothing to load from.
    if (!engine || !folder) return NullSource;
    const PooledString folderPath = folder->GetPath();
    // File names come from data and scripts: they may not leave the folder.
    if (!IsSafeResourceName(name)) {
        LogPrintf("Sound file \"%s\" is outside the folder %s; it is refused", name.c_str(),
                  folderPath.c_str());
        return NullSource;
    }
    char path[MaxFolderFilePath];
    const int written = std::snprintf(path, sizeof path, "%s/%s", folderPath.c_str(), name.c_str());
    if (written < 0 || size_t(written) >= sizeof path) {
        LogPrintf("Sound file path %s/%s is longer than %zu bytes; it is refused",
                  folderPath.c_str(), name.c_str(), MaxFolderFilePath - 1);
        return NullSource;
    }
    DataSourceHandle loaded = LoadDataSourceFromFileAuto(path, group);
    // A failure is not remembered: the next call tries the file again.
    if (loaded.IsInvalid()) return NullSource;
    return cache.emplace(name, std::move(loaded)).first->second;
}

void SoundManager::Update() {
    const Application* application = System::GetApplication();
    Update(application ? application->GetStepTime().ms : DefaultStepMs);
}

void SoundManager::Update(uint32_t stepMs) {
    ++updateCount;
    updateCountdown -= int32_t(stepMs);
    if (updateCountdown > 0) return;
    // The overshoot is not carried over: from 10 a step of 40 gives -30, and the next interval
    // still starts at its full length.
    updateCountdown = CleanUpIntervalMs;
    for (auto it = playIds.begin(); it != playIds.end();)
        it = engine->IsDone(it->second) ? playIds.erase(it) : std::next(it);
}
