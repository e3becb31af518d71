/*
 * Keeps a map from id to raw object pointer, where taking an entry out leaves the object alive.
 */
#include "audio/ObjectRegistry.h"

#include "audio/SoundObject.h"

void ObjectRegistry::Insert(SoundObject* object) {
    objects[object->GetId()] = object;
}

SoundObject* ObjectRegistry::Find(int64_t id) const {
    const auto found = objects.find(id);
    return found == objects.end() ? nullptr : found->second;
}

SoundObject* ObjectRegistry::Remove(int64_t id) {
    const auto found = objects.find(id);
    if (found == objects.end()) return nullptr;
    SoundObject* object = found->second;
    objects.erase(found);
    return object;
}

// On an id present in both, the entry here stays and the other's pointer is dropped without a
// delete. The id counters are left alone.
void ObjectRegistry::Merge(ObjectRegistry& other) {
    objects.merge(other.objects);
    other.objects.clear();
}

void ObjectRegistry::DeleteAll() {
    for (auto& entry : objects) delete entry.second;
    objects.clear();
}
