#pragma once
// The level being loaded or played: its string table, which every level record's name and label
// indices point into, its type records in file order, and the tables of its objects. A scene
// reads one level file through a reader that carries its string table and the scene itself, so
// the record readers resolve names and make objects through it. It brings its objects to life
// in two passes that can be spread over frames, saves and restores the entities' states, and
// finds objects by name path. One scene is current at a time, for the objects' own lookups.
//
// The tables do not own their objects: the scene's owner (the World) deletes them with
// DeleteObjects.
#include "engine/core/DataReader.h"
#include "engine/core/PooledString.h"
#include "world/EntityTable.h"

#include <cstdint>
#include <vector>

class Entity;
class KeyValueTable;
class LevelClip;
class LevelFolder;
class LevelGroup;
class LevelMovie;
class LevelTypeDesc;
class ObjectPath;
class ParticleEffectPool;
class Stream;

class LevelScene : public DataReader::Context {
public:
    // Makes the new scene current.
    LevelScene();
    // Clears the scene; the objects in its tables are not deleted here (their owner does that).
    virtual ~LevelScene();
    LevelScene(const LevelScene&) = delete;
    LevelScene& operator=(const LevelScene&) = delete;

    static LevelScene* GetCurrent();
    void MakeCurrent();
    // The scene a reader reads for, or null.
    static LevelScene* Of(const DataReader& in);
    // Lets the reader resolve string indices against this scene's table and make objects
    // through this scene.
    void BindReader(DataReader& in);

    // The factory operations through which the record readers create every level object.
    virtual LevelFolder* CreateFolder();
    // The object of the class the type record names; never null. Until classes register with
    // the factory, every type gives a plain Entity.
    virtual Entity* CreateObject(const LevelTypeDesc* type);
    virtual LevelGroup* CreateGroup();
    virtual LevelClip* CreateClip();
    virtual LevelMovie* CreateMovie();

    // Reads a whole level file into the scene, which becomes current. False, with a log line,
    // when the file is damaged (what was read stays in the tables for the owner to delete), and
    // for any second call: records point into the string table, which must not change.
    bool Load(Stream& stream);
    // One root record: the scene name and at most one folder or group with its subtree.
    bool ReadRootRecord(DataReader& in);

    // One slice of the first (LoadProperties) or the second (FinishInit) loading pass: the
    // other records all at once when cursor is 0, then entities from the cursor until the
    // budget in ms is spent (0: no limit; a slice handles at least one entity). True when the
    // pass is complete.
    bool InitObjectsStep(uint32_t& cursor, uint32_t budgetMs);
    bool FinishObjectsStep(uint32_t& cursor, uint32_t budgetMs);
    void InitAllObjects();
    // Also drops the tables' indexes, rebuilt on the next lookup.
    void FinishAllObjects();

    // "entityCount" and the nested "entities" table: each entity's saved state under its name.
    void SaveEntityStates(KeyValueTable& table);
    void LoadEntityStates(KeyValueTable& table);

    // The entity named by the path's first name, or the embedded object that the remaining
    // names select in pairs (property name, value label); null for an empty or rooted path and
    // for every step that finds nothing.
    Entity* FindObjectByPath(const ObjectPath& path);

    // Deletes every object of the tables, holders of pointers before what they point at:
    // movies and groups (entities, clips), folders (their children), entities (clips and
    // their parents; each detaches from the others as it goes), clips, and what the installed
    // section readers read (the particle templates).
    void DeleteObjects();
    // Deletes every type record and empties the string table.
    void Clear();

    // The entry of the string table at index, or null outside the table.
    const PooledString* GetString(int32_t index) const;
    uint32_t GetStringCount() const { return static_cast<uint32_t>(strings.size()); }
    // The first type record with the id, in file order; null when none.
    LevelTypeDesc* FindType(int32_t id) const;

    // The level file's name-list section (read and dropped) and type section (appended to the
    // type list): a u16 count of tagged records. False (logged) when the data ends early.
    bool ReadNameListSection(DataReader& in);
    bool ReadTypeSection(DataReader& in);
    // Reads one name-list record and drops it.
    static bool SkipNameList(DataReader& in);

    std::vector<PooledString> strings;
    std::vector<LevelTypeDesc*> types;
    EntityTable<LevelFolder> folders;
    EntityTable<Entity> entities;
    EntityTable<LevelGroup> groups;
    EntityTable<LevelClip> clips;
    EntityTable<LevelMovie> movies;
    // Read and deleted by the particle templates' section reader.
    EntityTable<ParticleEffectPool> particleTemplates;
    PooledString sceneName; // of the last root record read

private:
    bool ObjectsStep(uint32_t& cursor, uint32_t budgetMs, bool init);
    // While the finishing pass runs, the entities' transforms are brought up to date once, at
    // its end, from every root down: each FinishInit propagating through its whole subtree
    // costs time in the square of a chain's length.
    void DeferTransforms();
    void PropagateDeferredTransforms();
    void FreeIndexes();

    bool loadStarted = false;
    bool transformsDeferred = false;
};
