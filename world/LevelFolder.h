#pragma once
// A folder of the level's tree: entities, sub-folders and groups in file order, and, as further
// children, the level's clips, movies and the records of the installed section readers (the
// particle templates). Reading a folder creates every object in it through the factory of the
// scene that reads it and registers each in the scene's table for its kind; the scene owns them
// all, the folder only lists them.
#include "world/LevelRecord.h"

#include <vector>

class Entity;
class LevelGroup;
class LevelScene;

class LevelFolder : public LevelRecord {
public:
    // Folders nest no deeper than this; a deeper file is refused.
    static constexpr int MaxDepth = 64;

    // Header, child count, children. False (logged) on anything the reader cannot trust: a
    // record cut short, an entity whose type id has no type record, a child count that a
    // movie's pairs would take past 65535, nesting deeper than MaxDepth.
    bool Read(DataReader& in) override;

    std::vector<LevelFolder*> folders;
    std::vector<LevelGroup*> groups;
    std::vector<Entity*> entities;

private:
    bool ReadChild(DataReader& in, LevelScene& scene, uint8_t tag, uint32_t& childCount);
};
