#pragma once
// The base of the level's type, folder, clip and movie records: an id and a name read from a
// common header. The scene creates each record, loads it, registers it by name and id, and runs
// its two initialisation hooks in its loading passes.
#include <cstdint>

class DataReader;
class PooledString;

class LevelRecord {
public:
    virtual ~LevelRecord() = default;

    // Reads the record; false (logged) when the data ends early or the record is malformed.
    virtual bool Load(DataReader& in) { return Read(in); }
    virtual bool Read(DataReader& in) { return ReadHeader(in); }
    virtual void Init() {}
    virtual void FinishInit() {}

    // id and name index; the id raises the object id counter.
    bool ReadHeader(DataReader& in);

    const PooledString* GetName() const { return name; }
    int32_t GetId() const { return id; }

    const PooledString* name = nullptr; // an entry of the level's string table
    int32_t id = 0;
};
