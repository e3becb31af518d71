/*
 * Keeps class rows in a vector and their positions in a map; positions, unlike pointers, stay
 * right when the vector grows.
 */
#include "world/ObjectClassTable.h"

ObjectClassTable& ObjectClassTable::Instance() {
    static ObjectClassTable table;
    return table;
}

void ObjectClassTable::Register(std::span<const ObjectClass> classes) {
    for (const ObjectClass& objectClass : classes) {
        PooledString name(objectClass.typeName);
        // try_emplace leaves a known name alone: registering A, B, A gives rows 0 and 1, and the
        // third adds nothing.
        if (positions.try_emplace(name, rows.size()).second) rows.push_back({name, objectClass});
    }
}

void ObjectClassTable::RegisterPlainHooks(std::span<const PlainObjectHook> hooks) {
    plainHooks.insert(plainHooks.end(), hooks.begin(), hooks.end());
}

// The pointer is good until the next Register or Clear.
const ObjectClassTable::Row* ObjectClassTable::Find(const PooledString& name) const {
    auto it = positions.find(name);
    return it == positions.end() ? nullptr : &rows[it->second];
}

ObjectClass::OnCreated ObjectClassTable::FindPlainHook(const PooledString& name) const {
    // Hooks are tried in registration order, and the first match wins.
    for (const PlainObjectHook& hook : plainHooks)
        if (CompareNoCase(name.c_str(), hook.typeName) == 0) return hook.onCreated;
    return nullptr;
}

void ObjectClassTable::Clear() {
    rows.clear();
    positions.clear();
    plainHooks.clear();
}
