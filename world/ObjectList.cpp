/*
 * Keeps a vector for the order and a set for membership, changed together.
 */
#include "world/ObjectList.h"

#include <algorithm>

void ObjectList::Set(WorldObject* object, bool on) {
    if (object == nullptr) return;
    if (Contains(object)) Remove(object);
    if (!on) return;
    items.push_back(object);
    members.insert(object);
}

void ObjectList::clear() {
    items.clear();
    members.clear();
}

// The object must be present, as erasing at end() is undefined.
void ObjectList::Remove(const WorldObject* object) {
    items.erase(std::find(items.begin(), items.end(), object));
    members.erase(object);
}
