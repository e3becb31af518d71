#pragma once
// A current scene with a string table and type records, and streams and readers over bytes made
// with the level record writers.
#include "engine/core/DataReader.h"
#include "engine/core/MemoryStream.h"
#include "tools/lib/EntityRecordWriter.h"
#include "tools/lib/LevelStringTable.h"
#include "tools/lib/LevelTypeWriter.h"
#include "tools/lib/StreamWriter.h"
#include "world/Entity.h"
#include "world/LevelClip.h"
#include "world/LevelScene.h"
#include "world/LevelTypeDesc.h"

#include <memory>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

// Scene is LevelScene or a class built on it.
template <class Scene = LevelScene>
struct BasicLevelFixture {
    Scene scene;
    LevelStringTable strings;
    std::vector<std::unique_ptr<Entity>> owned;

    BasicLevelFixture() { strings.Index(""); }
    ~BasicLevelFixture() {
        // A World deletes what its tables hold: the fixture's own objects leave them first, in
        // one pass (one removal at a time is quadratic in a large level). Children first would
        // not matter: destruction detaches in either order.
        std::unordered_set<const Entity*> mine;
        for (const auto& entity : owned) mine.insert(entity.get());
        scene.entities.RemoveIf([&mine](const Entity* entity) { return mine.count(entity) != 0; });
        owned.clear();
    }

    int32_t S(const std::string& text) { return strings.Index(text); }

    static std::unique_ptr<MemoryStream> StreamOf(const StreamWriter& out) {
        return std::make_unique<MemoryStream>(out.Data().data(), uint32_t(out.Size()),
                                              PooledString("fixture"));
    }

    // A reader over stream that resolves string indices and makes objects through the scene
    // (its string table filled first).
    std::unique_ptr<DataReader> ReaderOf(Stream& stream) {
        auto in = std::make_unique<DataReader>(stream);
        scene.BindReader(*in);
        return in;
    }

    // Installs the string table (after every S call) and the type records.
    void Install(const std::vector<TypeRecordDesc>& types = {}) {
        strings.FillScene(scene);
        StreamWriter out;
        WriteTypeSection(out, types);
        auto stream = StreamOf(out);
        scene.ReadTypeSection(*ReaderOf(*stream));
    }

    // An entity read from its record (the type record found by id), owned by the fixture and
    // registered in the scene's entity table.
    Entity* Read(const EntityRecordDesc& record, int32_t typeId = 0, bool* ok = nullptr) {
        Entity* entity = scene.CreateObject(scene.FindType(typeId));
        bool read = ReadInto(*entity, record);
        if (ok) *ok = read;
        owned.emplace_back(entity);
        scene.entities.Add(entity);
        return entity;
    }

    // A new object of class T read from the record, owned by the fixture and registered in the
    // scene's entity table.
    template <class T>
    T* ReadNew(const EntityRecordDesc& record, bool* ok = nullptr) {
        auto* object = new T();
        owned.emplace_back(object);
        const bool read = ReadInto(*object, record);
        if (ok) *ok = read;
        scene.entities.Add(object);
        return object;
    }

    // A new object of class T read from a record of its id, name and properties (string table
    // installed), owned by the fixture and registered in the scene's entity table.
    template <class T>
    T* ReadNamed(int32_t id, const char* name, std::vector<PropertyRecordDesc> properties = {}) {
        EntityRecordDesc record;
        record.id = id;
        record.name = S(name);
        record.properties = std::move(properties);
        Install();
        return ReadNew<T>(record);
    }

    // A new object of class T with the id, owned by the fixture and registered in the scene's
    // entity table.
    template <class T>
    T* AddNew(int32_t id) {
        auto* object = new T();
        object->SetId(id);
        // As a level record does, so that objects spawned later take ids of their own.
        Entity::RaiseIdCounter(uint32_t(id));
        owned.emplace_back(object);
        scene.entities.Add(object);
        return object;
    }

    // Reads the record into an object made elsewhere.
    bool ReadInto(Entity& entity, const EntityRecordDesc& record) {
        StreamWriter out;
        WriteEntityRecord(out, record);
        auto stream = StreamOf(out);
        return entity.ReadRecord(*ReaderOf(*stream));
    }

    void LoadAndFinish() {
        for (Entity* e : scene.entities) e->LoadProperties();
        for (Entity* e : scene.entities) e->FinishInit();
    }
};

using LevelFixture = BasicLevelFixture<>;

inline PropertyValueDesc FloatValue(float f, int32_t label = 0) {
    PropertyValueDesc v;
    v.label = label;
    v.number = f;
    return v;
}

inline PropertyValueDesc IntValue(int32_t first, int32_t second = 0, int32_t label = 0) {
    PropertyValueDesc v;
    v.label = label;
    v.first = first;
    v.second = second;
    return v;
}

inline PropertyRecordDesc Property(int32_t name, int type, std::vector<PropertyValueDesc> values,
                                   bool keep = false) {
    PropertyRecordDesc p;
    p.name = name;
    p.mask = PropertyTypeMask(type);
    p.values = std::move(values);
    p.keep = keep;
    return p;
}
