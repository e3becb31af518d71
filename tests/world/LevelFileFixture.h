#pragma once
// Level files written with the level writer and read into a scene that deletes what its
// tables hold when it goes (the World's part in the game). The value and property helpers
// are LevelFixture's.
#include "engine/core/MemoryStream.h"
#include "fx/particles/ParticleEffectPool.h"
#include "fx/particles/ParticleTemplateReader.h"
#include "tests/support/TestClock.h"
#include "tests/world/LevelFixture.h"
#include "tools/lib/LevelWriter.h"
#include "tools/lib/StreamWriter.h"
#include "world/Entity.h"
#include "world/LevelClip.h"
#include "world/LevelFolder.h"
#include "world/LevelGroup.h"
#include "world/LevelMovie.h"
#include "world/LevelScene.h"

#include <memory>
#include <string>

// An entity whose work in each loading pass takes 20 ms of the clock it is given.
class SlowEntity : public Entity {
public:
    static constexpr int64_t PassMs = 20;
    static inline TestClock* clock = nullptr;

    using Entity::Entity;
    void LoadProperties() override {
        Entity::LoadProperties();
        clock->AdvanceMs(PassMs);
    }
    void FinishInit() override {
        Entity::FinishInit();
        clock->AdvanceMs(PassMs);
    }
};

class OwningScene : public LevelScene {
public:
    // The game installs the particle templates' reader at start-up, and it stays.
    OwningScene() { InstallParticleTemplateReader(); }
    ~OwningScene() override { DeleteObjects(); }
};

struct LevelFile {
    LevelDesc level;

    LevelFile() { level.strings.Index(""); }
    int32_t S(const std::string& text) { return level.strings.Index(text); }

    std::vector<uint8_t> Bytes() const {
        StreamWriter out;
        WriteLevel(out, level);
        return out.Data();
    }
    static std::unique_ptr<MemoryStream> StreamOf(const std::vector<uint8_t>& bytes,
                                                  size_t length) {
        return std::make_unique<MemoryStream>(bytes.data(), uint32_t(length),
                                              PooledString("levels/test.bquarn"));
    }
    bool LoadInto(LevelScene& scene) const {
        std::vector<uint8_t> bytes = Bytes();
        return scene.Load(*StreamOf(bytes, bytes.size()));
    }
};

inline FolderChildDesc EntityChild(int32_t typeId, int32_t id, int32_t name) {
    FolderChildDesc child;
    child.tag = 'e';
    child.typeId = typeId;
    child.entity.id = id;
    child.entity.name = name;
    return child;
}

inline FolderChildDesc TagChild(uint8_t tag) {
    FolderChildDesc child;
    child.tag = tag;
    return child;
}

inline FolderChildDesc FolderChild(FolderRecordDesc folder) {
    FolderChildDesc child;
    child.tag = 'f';
    child.folder = std::make_shared<FolderRecordDesc>(std::move(folder));
    return child;
}

inline RootRecordDesc FolderRoot(int32_t sceneName, FolderRecordDesc folder) {
    RootRecordDesc root;
    root.sceneName = sceneName;
    root.folder = std::move(folder);
    return root;
}

inline PropertyValueDesc VectorValue(std::vector<float> floats, int32_t label = 0) {
    PropertyValueDesc v;
    v.label = label;
    v.floats = std::move(floats);
    return v;
}
