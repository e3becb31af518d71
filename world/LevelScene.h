#pragma once
// The level being loaded or played: its string table, which every level record's name and label
// indices point into, its type records in file order, and the tables of its objects. One scene
// is current at a time; the record readers resolve everything through it.
#include "engine/core/PooledString.h"
#include "world/EntityTable.h"

#include <cstdint>
#include <vector>

class Entity;
class LevelClip;
class LevelTypeDesc;
class Stream;

class LevelScene {
public:
    // Makes the new scene current.
    LevelScene();
    // Clears the scene; the objects in its tables are not deleted here (their owner does that).
    virtual ~LevelScene();
    LevelScene(const LevelScene&) = delete;
    LevelScene& operator=(const LevelScene&) = delete;

    static LevelScene* GetCurrent();
    void MakeCurrent();

    // The object of the class the type record names; never null. Until classes register with
    // the factory, every type gives a plain Entity.
    virtual Entity* CreateObject(const LevelTypeDesc* type);

    // Deletes every type record and empties the string table.
    void Clear();

    // The entry of the string table at index, or null outside the table.
    const PooledString* GetString(int32_t index) const;
    uint32_t GetStringCount() const { return static_cast<uint32_t>(strings.size()); }
    // The first type record with the id, in file order; null when none.
    LevelTypeDesc* FindType(int32_t id) const;

    // The level file's name-list section (read and dropped) and type section (appended to the
    // type list): a u16 count of tagged records. False (logged) when the stream ends early.
    bool ReadNameListSection(Stream& stream);
    bool ReadTypeSection(Stream& stream);
    // Reads one name-list record and drops it.
    static bool SkipNameList(Stream& stream);

    std::vector<PooledString> strings;
    std::vector<LevelTypeDesc*> types;
    EntityTable<Entity> entities;
    EntityTable<LevelClip> clips;
};
