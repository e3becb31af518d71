#pragma once
// The game's description of its sounds, read once from one XML file: sounds by uid and label,
// groups with their 3D mode and bus, named group masks, priority banks and sound events that pick
// one of their sounds at random or in playlist order. Used from the game's thread only.
#include "audio/SoundPackRecords.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class TiXmlElement;

class SoundPack {
public:
    // Sections larger than this are refused as hostile.
    static constexpr int32_t MaxSectionSize = 65536;

    SoundPack() = default;
    explicit SoundPack(const char* fileName) { Load(fileName); }
    // The records' texts point into the entries.
    SoundPack(const SoundPack&) = delete;
    SoundPack& operator=(const SoundPack&) = delete;

    // Empties the pack (not the group masks), then reads the file through the engine file system.
    // False, with the pack empty, when it cannot be read or parsed. Bad entries and sections are
    // skipped with a log line.
    bool Load(const char* fileName);

    int32_t FindSound(const char* label) const;
    int32_t FindGroup(const char* name) const;
    int32_t FindBank(const char* name) const;
    int32_t FindEvent(const char* label) const;
    // Exact comparison; mask 0 when the label is not known.
    bool GetGroupMask(const char* label, uint32_t* mask) const;

    bool GetBank(int32_t uid, int32_t* threshold, int32_t* maxPlaybacks, int32_t* behaviour) const;
    bool GetBank(const char* name, int32_t* uid, int32_t* threshold, int32_t* maxPlaybacks,
                 int32_t* behaviour) const;
    bool GetBankInfo(int32_t uid, SoundBankInfo* info) const;
    bool GetGroup(int32_t uid, const char** bus, int32_t* pos3d) const;
    bool GetGroup(const char* name, int32_t* uid, const char** bus, int32_t* pos3d) const;
    bool GetGroupInfo(int32_t uid, SoundGroupInfo* info) const;
    bool GetSoundFile(int32_t uid, const char** fileName, int32_t* format, int32_t* group,
                      int32_t* bank, int32_t* loadingMode) const;
    bool GetSoundFile(const char* label, int32_t* uid, const char** fileName, int32_t* format,
                      int32_t* group, int32_t* bank, int32_t* loadingMode) const;
    bool GetSoundInfo(int32_t uid, SoundInfo* info) const;
    // False also when the sound's group slot is not filled.
    bool GetSoundPlayInfo(int32_t uid, int32_t* priority, int32_t* group, bool* loop,
                          int32_t* pos3d, const char** bus) const;
    bool GetSoundParams(int32_t uid, SoundParams* params) const;
    bool GetSoundParams(const char* label, SoundParams* params) const;
    // The sound of the label, else the sound its event picks.
    bool GetSoundOrEventParams(const char* label, SoundParams* params);
    bool GetSoundCustomParam(int32_t uid, int32_t index, const char** text) const;

    bool GetEventInfo(int32_t uid, SoundEventInfo* info) const;
    // False for no such event or an empty pool; true with -1 when nothing is to play (the
    // probability draw failed, or the event has no valid type).
    bool PickEventSound(int32_t uid, int32_t* sound);
    bool PickEventSound(const char* label, int32_t* sound);
    bool ResetEvent(int32_t uid);
    int32_t GetEventSoundCount(int32_t uid) const;
    // Resets the event first.
    bool GetEventData(int32_t uid, SoundEventData* data);
    bool GetEventCustomParam(int32_t uid, int32_t index, const char** text) const;

    int32_t GetSoundSlotCount() const { return int32_t(sounds.size()); }
    int32_t GetBankSlotCount() const { return int32_t(banks.size()); }

private:
    struct CaseInsensitiveLess {
        bool operator()(const std::string& a, const std::string& b) const;
    };

    void Clear();
    void ReadSounds(const TiXmlElement* root);
    void ReadGroups(const TiXmlElement* root);
    void ReadGroupMasks(const TiXmlElement* root);
    void ReadBanks(const TiXmlElement* root);
    void ReadEvents(const TiXmlElement* root);
    const SoundPackSound* Sound(int32_t uid) const;
    const SoundPackGroup* Group(int32_t uid) const;
    const SoundPackBank* Bank(int32_t uid) const;
    const SoundPackEvent* Event(int32_t uid) const;
    SoundPackEvent* Event(int32_t uid) {
        return const_cast<SoundPackEvent*>(static_cast<const SoundPack*>(this)->Event(uid));
    }

    std::vector<SoundPackSound> sounds;
    std::vector<SoundPackGroup> groups;
    std::vector<SoundPackBank> banks;
    std::vector<SoundPackEvent> events;
    std::map<std::string, int32_t, CaseInsensitiveLess> soundLabels;
    std::map<std::string, uint32_t> groupMasks;
};
