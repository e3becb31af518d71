#pragma once
// The object classes the World's factory makes, by type name. The game registers its classes
// at start-up (the World cannot name them: they live above it); each row gives the type name,
// how to make the object, the class's type-index variable (null when it keeps none) and what to
// do with a new object besides. Names the table does not hold give plain entities; a few of
// those still get a hook, matched ignoring ASCII case.
#include "engine/core/PooledString.h"

#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

class Entity;
class LevelTypeDesc;
class World;

struct ObjectClass {
    using Create = Entity* (*)(const LevelTypeDesc* typeRecord);
    using OnCreated = void (*)(World& world, Entity& object);

    const char* typeName;
    Create create;
    int32_t* typeIndex;
    OnCreated onCreated;
};

struct PlainObjectHook {
    const char* typeName;
    ObjectClass::OnCreated onCreated;
};

class ObjectClassTable {
public:
    struct Row {
        PooledString name;
        ObjectClass objectClass;
    };

    static ObjectClassTable& Instance();

    // Adds the classes in order; a name already present keeps its first row.
    void Register(std::span<const ObjectClass> classes);
    void RegisterPlainHooks(std::span<const PlainObjectHook> hooks);
    // The row of the name (pool identity), or null.
    const Row* Find(const PooledString& name) const;
    // The hook of an unlisted name, or null.
    ObjectClass::OnCreated FindPlainHook(const PooledString& name) const;
    size_t Size() const { return rows.size(); }
    const std::vector<Row>& Rows() const { return rows; }
    void Clear();

private:
    std::vector<Row> rows;
    // Row positions by name: the factory looks up every object it makes.
    std::unordered_map<PooledString, size_t, PooledStringHash> positions;
    std::vector<PlainObjectHook> plainHooks;
};
