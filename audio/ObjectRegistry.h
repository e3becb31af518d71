#pragma once
// Engine objects by id, in id order, with the counter that issues the ids of their kind. The
// registry does not own its objects except through DeleteAll, the engine's last resort.
#include <cstddef>
#include <cstdint>
#include <map>

class SoundObject;

class ObjectRegistry {
public:
    using Map = std::map<int64_t, SoundObject*>;

    void Insert(SoundObject* object);
    // Null when absent.
    SoundObject* Find(int64_t id) const;
    // The object taken out (not deleted), or null.
    SoundObject* Remove(int64_t id);
    // Moves every entry of the other registry here and empties it.
    void Merge(ObjectRegistry& other);
    void DeleteAll();
    // The counter's value, then adds 1; ids start at 1.
    int64_t NextId() { return int64_t(nextId++); }

    bool Empty() const { return objects.empty(); }
    size_t Size() const { return objects.size(); }
    Map::const_iterator begin() const { return objects.begin(); }
    Map::const_iterator end() const { return objects.end(); }

private:
    Map objects;
    uint64_t nextId = 1;
};
