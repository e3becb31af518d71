/*
 * Reads one folder of the level and, through it, the tree below. Read takes the header and a child
 * count, then hands each child to ReadChild, which picks the record type by a one-byte tag. An
 * object made there is held by a unique_ptr until it has been read in full, so a failure deletes
 * it; after that the scene's table takes it over. Sub-folders come back into Read through Load,
 * one level deeper.
 */
#include "world/LevelFolder.h"

#include "engine/core/DataReader.h"
#include "world/Entity.h"
#include "world/LevelClip.h"
#include "world/LevelGroup.h"
#include "world/LevelMovie.h"
#include "world/LevelScene.h"
#include "world/LevelSectionReaders.h"
#include "world/LevelTypeDesc.h"

#include <memory>

namespace {

// The largest child count the file's 16-bit counter can express.
constexpr uint32_t MaxChildCount = 0xFFFF;

} // namespace

bool LevelFolder::Read(DataReader& in) {
    DataReaderDepth depth(in, MaxDepth, "level folders");
    if (!depth.ok()) return false;
    LevelScene* scene = LevelScene::Of(in);
    if (scene == nullptr) return in.Fail("level folder read without a scene");
    if (!ReadHeader(in)) return false;
    uint16_t declared = 0;
    if (!in.U16(declared)) return false;
    // Widened to 32 bits and passed by reference, since a movie among the children raises it while
    // the loop runs: with 3 declared and one movie of 2 pairs, the loop reads 5 tags.
    uint32_t childCount = declared;
    for (uint32_t read = 0; read < childCount; ++read) {
        uint8_t tag = 0;
        if (!in.U8(tag)) return false;
        if (!ReadChild(in, *scene, tag, childCount)) return false;
    }
    return true;
}

bool LevelFolder::ReadChild(DataReader& in, LevelScene& scene, uint8_t tag, uint32_t& childCount) {
    switch (tag) {
    case 'e': {
        uint8_t unused = 0;
        int32_t typeId = 0;
        if (!in.U8(unused) || !in.I32(typeId)) return false;
        const LevelTypeDesc* type = scene.FindType(typeId);
        if (type == nullptr)
            return in.Fail("level entity of type %d, which has no type record", typeId);
        std::unique_ptr<Entity> entity(scene.CreateObject(type));
        if (!entity) return in.Fail("no object made for level type %d", typeId);
        if (!entity->ReadRecord(in)) return false;
        // The folder's list takes the plain pointer before release empties the unique_ptr.
        entities.push_back(entity.get());
        scene.entities.Add(entity.release());
        return true;
    }
    // The sub-folder registers its own sub-folders while it loads, so the deeper ones come before
    // it in the scene's table.
    case 'f': {
        std::unique_ptr<LevelFolder> folder(scene.CreateFolder());
        if (!folder->Load(in)) return false;
        folders.push_back(folder.get());
        scene.folders.Add(folder.release());
        return true;
    }
    case 'g': {
        std::unique_ptr<LevelGroup> group(scene.CreateGroup());
        if (!group->Read(in)) return false;
        groups.push_back(group.get());
        scene.groups.Add(group.release());
        return true;
    }
    case 'i': {
        std::unique_ptr<LevelClip> clip(scene.CreateClip());
        if (!clip->Load(in)) return false;
        scene.clips.Add(clip.release());
        return true;
    }
    case 'm': {
        std::unique_ptr<LevelMovie> movie(scene.CreateMovie());
        if (!movie->Load(in)) return false;
        // The pairs' count adds to the children of this folder; the file's counter is 16 bits.
        if (childCount + movie->GetCount() > MaxChildCount)
            return in.Fail("folder child count %u with %u movie pairs passes 65535", childCount,
                           movie->GetCount());
        childCount += movie->GetCount();
        scene.movies.Add(movie.release());
        return true;
    }
    default:
        // Installed readers are asked first, so the particle tag is an error only when no reader
        // is found for it.
        if (const LevelSectionReader* reader = LevelSectionReaders::Find(tag))
            return reader->read(in, scene);
        if (tag == LevelSectionReaders::ParticleTemplateTag)
            return in.Fail("level particle template, and no reader for it is installed");
        return true; // the tag byte is the whole child
    }
}
