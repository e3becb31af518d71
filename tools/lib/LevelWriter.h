#pragma once
// Writer of a whole level file (".bquarn"): the string table, the name-list and type sections
// and the root records with their folder trees of entities, sub-folders, groups, clips with
// every interpolation mode, movies and particle templates. Names and labels are indices into
// the level's string table (LevelStringTable). Each record writer writes the record after its
// tag byte; folders write their children's tags.
#include "tools/lib/EntityRecordWriter.h"
#include "tools/lib/LevelStringTable.h"
#include "tools/lib/LevelTypeWriter.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class StreamWriter;

struct ClipVectorKeyDesc {
    uint32_t frame = 0;
    float value[3] = {0.0f, 0.0f, 0.0f};
    uint32_t mode = 4; // not written for scale keys
};

struct ClipRotationKeyDesc {
    uint32_t frame = 0;
    float value[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    uint32_t mode = 4;
};

struct ClipPropertyKeyDesc {
    uint32_t frame = 0;
    uint32_t mode = 4;
    uint16_t mask = PropertyTypeMask(0);
    std::vector<PropertyValueDesc> values;
};

struct ClipPropertyTrackDesc {
    int32_t path = 0; // string index of "name/name/..."
    std::vector<ClipPropertyKeyDesc> keys;
};

struct ClipRecordDesc {
    int32_t id = 0;
    int32_t name = 0;
    uint32_t frameRate = 30;
    uint32_t frameCount = 0;
    std::vector<ClipVectorKeyDesc> positionKeys;
    std::vector<ClipRotationKeyDesc> rotationKeys;
    std::vector<ClipVectorKeyDesc> scaleKeys;
    std::vector<ClipPropertyTrackDesc> propertyTracks;
};

struct GroupRecordDesc {
    int32_t id = 0;
    int32_t name = 0;
    std::vector<int32_t> members;
};

struct MoviePairDesc {
    int32_t entity = 0;
    int32_t clip = 0;
};

struct MovieRecordDesc {
    int32_t id = 0;
    int32_t name = 0;
    std::vector<MoviePairDesc> pairs;
};

// One particle key: colour, velocity scale, width, height, pivot x and y, spin rate (radians
// per second) and the texture rectangle.
struct ParticleKeyDesc {
    uint32_t color = 0xFFFFFFFF;
    float velocityScale = 1.0f;
    float width = 1.0f;
    float height = 1.0f;
    float pivot[2] = {0.5f, 0.5f};
    float spinRate = 0.0f;
    float texture[4] = {0.0f, 0.0f, 1.0f, 1.0f};
};

// A values-only property block of a particle record.
struct ValueBlockDesc {
    uint16_t mask = PropertyTypeMask(1);
    std::vector<PropertyValueDesc> values;
};

struct ParticlePassDesc {
    ValueBlockDesc parameters{PropertyTypeMask(0), {}};
    ValueBlockDesc textures;
    ValueBlockDesc blend;
    ValueBlockDesc doubleFace{PropertyTypeMask(0), {}};
};

struct ParticleShapeDesc {
    uint32_t cycleMs = 1000;
    uint32_t window[2] = {0, 1000};
    uint8_t loop = 1;
    float offset[3] = {0.0f, 0.0f, 0.0f};
    uint32_t count = 10;
    float speed = 1.0f;
    uint32_t fill = 0;
    float radius = 0.0f;
    float spread = 3.1415927f;
    float rotation[4] = {0.0f, 0.0f, 0.0f, 1.0f};
};

// A force record by its letter: 'g' gravity (strength), 'w' wind and 'f' force (rotation,
// strength), 'm' magnet (offset, strength, acceleration limit), 'b' Brownian (minimum and
// maximum strength, minimum and maximum interval in ms); another letter writes the letter
// alone.
struct ParticleForceDesc {
    uint8_t letter = 'g';
    float rotation[4] = {0.0f, 0.0f, 0.0f, 1.0f}; // 'w', 'f'; offset in the first three for 'm'
    float strength = 1.0f;                        // every letter; the minimum strength for 'b'
    float second = 1.0f;                          // 'm' acceleration limit, 'b' maximum strength
    uint32_t intervalMs[2] = {100, 200};          // 'b'
};

struct ParticleEmitterDesc {
    float startAngles[2] = {0.0f, 6.2831855f};
    uint8_t randomSpin = 0;
    uint32_t orientation = 0;
    float auxScale = 1.0f;
    std::vector<ParticleKeyDesc> keys;
    ValueBlockDesc technique;
    std::vector<ParticlePassDesc> passes;
    float fade[2] = {0.0f, 100.0f};
    float auxValue = 0.0f;
    uint8_t auxFlag = 0;
    uint8_t shape = 'd'; // 'd' disc, 's' sphere; another letter has no shape record
    ParticleShapeDesc shapeRecord;
    std::vector<ParticleForceDesc> forces;
};

struct ParticleTemplateDesc {
    int32_t id = 0;
    int32_t name = 0;
    std::vector<ParticleEmitterDesc> emitters;
};

struct FolderRecordDesc;

// One child of a folder: its tag selects which member is written. 'e' an entity of typeId,
// 'f' a sub-folder, 'g' a group, 'i' a clip, 'm' a movie, 's' a particle template; any other
// tag is written alone.
struct FolderChildDesc {
    uint8_t tag = 'e';
    uint8_t entityPrefix = 0; // the byte after an 'e' tag, which readers ignore
    int32_t typeId = 0;
    EntityRecordDesc entity;
    std::shared_ptr<FolderRecordDesc> folder;
    GroupRecordDesc group;
    ClipRecordDesc clip;
    MovieRecordDesc movie;
    ParticleTemplateDesc particle;
};

struct FolderRecordDesc {
    int32_t id = 0;
    int32_t name = 0;
    std::vector<FolderChildDesc> children;
    // The child count as written. By default it is the number of children less the pairs of
    // the movies among them, since each pair adds one child to the count while the folder is
    // read; set it to write a count that does not match.
    std::optional<uint16_t> childCount;
};

struct RootRecordDesc {
    uint32_t prefix = 0; // the u32 readers ignore
    int32_t sceneName = 0;
    uint8_t tag = 'f'; // 'f' folder, 'g' group, anything else ends the record
    FolderRecordDesc folder;
    GroupRecordDesc group;
};

struct LevelDesc {
    uint32_t prefix = 0; // the file's first u32, which readers ignore
    LevelStringTable strings;
    std::vector<NameListDesc> nameLists;
    std::vector<TypeRecordDesc> types;
    // Written with a count one less than their number, as readers read one more than the count
    // says; a level holds at least one root record.
    std::vector<RootRecordDesc> roots;
};

// The default child count of a folder, or nothing when a reader could not reach every child
// with any count (a movie whose pairs come after the count has run out).
std::optional<uint16_t> FolderChildCount(const std::vector<FolderChildDesc>& children);

// Each throws std::invalid_argument for a description no reader could read back whole (no
// root record, a folder whose children cannot be counted).
void WriteClipRecord(StreamWriter& out, const ClipRecordDesc& clip);
void WriteGroupRecord(StreamWriter& out, const GroupRecordDesc& group);
void WriteMovieRecord(StreamWriter& out, const MovieRecordDesc& movie);
void WriteParticleTemplate(StreamWriter& out, const ParticleTemplateDesc& particle);
void WriteFolderRecord(StreamWriter& out, const FolderRecordDesc& folder);
void WriteRootRecord(StreamWriter& out, const RootRecordDesc& root);
void WriteStringTable(StreamWriter& out, const LevelStringTable& strings);
void WriteLevel(StreamWriter& out, const LevelDesc& level);
