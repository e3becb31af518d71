#pragma once
// A list of world objects in joining order, in which an object appears at most once: joining
// moves it to the end, leaving removes it and keeps the order of the others. A membership set
// spares the search of the whole list when an object joins that is not in it, the common case.
#include <cstddef>
#include <unordered_set>
#include <vector>

class WorldObject;

class ObjectList {
public:
    // On: removed when present, then appended; off: removed when present. Null is ignored.
    void Set(WorldObject* object, bool on);
    bool Contains(const WorldObject* object) const { return members.count(object) != 0; }

    size_t size() const { return items.size(); }
    bool empty() const { return items.empty(); }
    WorldObject* operator[](size_t index) const { return items[index]; }
    auto begin() const { return items.begin(); }
    auto end() const { return items.end(); }
    void clear();

private:
    void Remove(const WorldObject* object);

    std::vector<WorldObject*> items;
    std::unordered_set<const WorldObject*> members;
};
