#pragma once
// The base of the level's type, folder, clip and movie records: an id and a name read from a
// common header. The scene creates each record, loads it, registers it by name and id, and runs
// its two initialisation hooks in its loading passes.
#include <cstdint>

class PooledString;
class Stream;

class LevelRecord {
public:
    virtual ~LevelRecord() = default;

    // Reads the record; false (logged) when the stream ends early or the record is malformed.
    virtual bool Load(Stream& stream) { return Read(stream); }
    virtual bool Read(Stream& stream) { return ReadHeader(stream); }
    virtual void Init() {}
    virtual void FinishInit() {}

    // id and name index; the id raises the object id counter.
    bool ReadHeader(Stream& stream);

    const PooledString* GetName() const { return name; }
    int32_t GetId() const { return id; }

    const PooledString* name = nullptr; // an entry of the current level's string table
    int32_t id = 0;
};
