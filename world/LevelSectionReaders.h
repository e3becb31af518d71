#pragma once
// The readers of the level file's folder children that the level data cannot read itself, by
// the child's tag: the layers above install them where the level loader's users are set up (the
// particle templates' reader from fx/particles). A reader reads one record into the scene's
// tables and deletes what it read when the scene deletes its objects. The particle templates'
// tag without a reader fails the level, as their record has no length to skip; any other tag
// without a reader is a child of one byte.
#include <array>
#include <cstdint>

class DataReader;
class LevelScene;

struct LevelSectionReader {
    // One record of the tag into the scene; false (logged) fails the level.
    bool (*read)(DataReader& in, LevelScene& scene) = nullptr;
    // Deletes every record of the tag in the scene; the scene's DeleteObjects calls it.
    void (*deleteAll)(LevelScene& scene) = nullptr;
};

class LevelSectionReaders {
public:
    static constexpr uint8_t ParticleTemplateTag = 's';

    // Replaces the reader of the tag; a reader without read removes it.
    static void Install(uint8_t tag, const LevelSectionReader& reader) { readers[tag] = reader; }
    // The reader of the tag, or null when none is installed.
    static const LevelSectionReader* Find(uint8_t tag) {
        return readers[tag].read ? &readers[tag] : nullptr;
    }
    // Every installed reader deletes its records in the scene.
    static void DeleteAll(LevelScene& scene) {
        for (const LevelSectionReader& reader : readers)
            if (reader.read && reader.deleteAll) reader.deleteAll(scene);
    }

private:
    static inline std::array<LevelSectionReader, 256> readers{};
};
