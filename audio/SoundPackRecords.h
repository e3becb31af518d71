#pragma once
// The entries of the sound pack and the records its queries fill. Texts of the records point
// into the pack and stay valid until it is loaded again or destroyed.
#include <cfloat>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

// A ";"-separated text held as its items; the count is never more than the items present.
struct SoundPackCustomParams {
    std::vector<std::string> items;
    std::vector<const char*> texts;
};

struct SoundPackSound {
    int32_t uid = 0;
    int32_t priority = 0;
    bool hasLabel = false;
    std::string label;
    bool hasFileName = false;
    std::string fileName;
    int32_t loadingMode = 0;
    int8_t format = -1;
    int8_t bank = 0;
    int8_t group = 0;
    bool loop = false;
    float refDistance = 1.0f;
    float maxDistance = FLT_MAX;
    float rolloff = 1.0f;
    float baseGain = 1.0f;
    float minGain = 1.0f;
    float maxGain = 1.0f;
    bool randomGain = false;
    float basePitch = 1.0f;
    float minPitch = 1.0f;
    float maxPitch = 1.0f;
    bool randomPitch = false;
    SoundPackCustomParams custom;
};

struct SoundPackGroup {
    int32_t uid = 0;
    std::string bus;
    std::string name;
    int32_t pos3d = 0;
};

// Steal behaviours: 0 oldest, 1 lowest priority, 2 lowest priority then oldest, 3 none.
inline constexpr int32_t NoStealBehaviour = 3;

struct SoundPackBank {
    int32_t uid = 0;
    int32_t behaviour = NoStealBehaviour;
    int32_t maxPlaybacks = 2147483647;
    int32_t threshold = -2147483647;
    std::string name;
};

enum SoundEventType : int16_t {
    NoEventType = -1,
    RandomEvent = 0,
    PlaylistEvent = 1,
    RandomStartPlaylistEvent = 2,
};

struct SoundPackEvent {
    int32_t uid = 0;
    bool hasLabel = false;
    std::string label;
    std::deque<int32_t> history;
    std::vector<int32_t> pool;
    int16_t type = NoEventType;
    int16_t noRepeat = 0;
    int16_t probability = 100;
    // Wider than the stored field: a pool may hold more uids than 16 bits count.
    int32_t position = -1;
    SoundPackCustomParams custom;
};

struct SoundParams {
    int32_t uid = -1;
    const char* label = nullptr;
    int32_t priority = 0;
    int32_t group = 0;
    bool loop = false;
    int32_t pos3d = 0;
    const char* bus = nullptr;
    float refDistance = 1.0f;
    float maxDistance = FLT_MAX;
    float rolloff = 1.0f;
    float baseGain = 1.0f;
    float minGain = 1.0f;
    float maxGain = 1.0f;
    bool randomGain = false;
    float basePitch = 1.0f;
    float minPitch = 1.0f;
    float maxPitch = 1.0f;
    bool randomPitch = false;
    int32_t customCount = 0;
    const char* const* custom = nullptr;
};

struct SoundInfo {
    int32_t uid = -1;
    const char* label = nullptr;
    const char* fileName = nullptr;
    int32_t format = -1;
    int32_t group = 0;
    int32_t bank = 0;
    int32_t loadingMode = 0;
    int32_t customCount = 0;
    const char* const* custom = nullptr;
};

struct SoundGroupInfo {
    int32_t uid = -1;
    const char* bus = nullptr;
    const char* name = nullptr;
    int32_t pos3d = 0;
};

struct SoundBankInfo {
    int32_t uid = -1;
    int32_t behaviour = NoStealBehaviour;
    int32_t maxPlaybacks = 0;
    int32_t threshold = 0;
    const char* name = nullptr;
};

struct SoundEventInfo {
    int32_t uid = -1;
    const char* label = nullptr;
    const std::vector<int32_t>* pool = nullptr;
    int32_t type = NoEventType;
    int16_t noRepeat = 0;
    int16_t probability = 100;
    int32_t customCount = 0;
    const char* const* custom = nullptr;
};

struct SoundEventData {
    const std::vector<int32_t>* pool = nullptr;
    const int16_t* type = nullptr;
    const int16_t* noRepeat = nullptr;
    const int16_t* probability = nullptr;
};
