#pragma once
// Reads the required keys of a definition's level properties. A key that is missing, or holds no
// value of the kind read, leaves its field at the value it has, logs one line naming the
// definition and the key, and the load goes on.
#include "engine/core/PooledString.h"
#include "game/combat/DefinitionField.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class Damage;
class Entity;
class EntityProperty;
class ParticleEffectPool;

class DefinitionKeys {
public:
    // kind names the definition's type in the log lines.
    DefinitionKeys(const Entity& object, const char* kind) : object(object), kind(kind) {}

    // Reads every row of the table into definition, in order.
    template <class Def, size_t N>
    void Read(Def& definition, const DefinitionField<Def> (&fields)[N]) const {
        for (const DefinitionField<Def>& field : fields) Read(definition, field);
    }

    bool Int(const char* key, int32_t& out) const;
    bool Float(const char* key, float& out) const;
    // An int, true when nonzero.
    bool Bool(const char* key, bool& out) const;
    bool String(const char* key, PooledString& out) const;
    // A percentage, kept as a fraction.
    bool Percent(const char* key, float& out) const;
    // A "...Base" key and its "...Random" key as the shortest and the longest value (base plus
    // random); a missing random key leaves the longest as it is.
    void BaseAndRandom(const char* base, const char* random, int32_t& min, int32_t& max) const;
    // A model or animation file name: one that is absolute or holds ".." is refused with a log
    // line and leaves out as it is.
    bool ResourceName(const char* key, PooledString& out) const;
    // The object of the current level that the link names; null for id 0, an id that names no
    // object, an object of another kind or a missing key (only the last is logged).
    template <class T>
    T* Link(const char* key) const {
        return dynamic_cast<T*>(LinkedEntity(key));
    }
    Entity* LinkedEntity(const char* key) const;
    // The level's particle template that the link names; null for id 0, an id that names none
    // or a missing key (only the last is logged).
    ParticleEffectPool* ParticleTemplate(const char* key) const;
    // The property itself, for lists and embedded objects.
    const EntityProperty* Property(const char* key) const;
    // A fresh copy of the damage embedded as the property's first value, or null (logged).
    std::unique_ptr<Damage> DamageCopy(const char* key) const;

    // The logged line for a key without a usable value, at verbose priority: a definition
    // misses dozens of keys, which would drown the debug log.
    void ReportMissing(const char* key) const;

private:
    template <class Def>
    void Read(Def& definition, const DefinitionField<Def>& field) const {
        using Kind = DefinitionFieldKind;
        switch (field.kind) {
        case Kind::Int:
            Int(field.key, definition.*field.intMember);
            break;
        case Kind::Float:
            Float(field.key, definition.*field.floatMember);
            break;
        case Kind::ScaledFloat:
            if (Float(field.key, definition.*field.floatMember))
                definition.*field.floatMember *= field.scale;
            break;
        case Kind::Bool:
            Bool(field.key, definition.*field.boolMember);
            break;
        case Kind::String:
            String(field.key, definition.*field.stringMember);
            break;
        case Kind::ResourceName:
            ResourceName(field.key, definition.*field.stringMember);
            break;
        case Kind::BaseAndRandom:
            BaseAndRandom(field.key, field.randomKey, definition.*field.intMember,
                          definition.*field.maxMember);
            break;
        }
    }

    bool Found(bool found, const char* key) const {
        if (!found) ReportMissing(key);
        return found;
    }

    const Entity& object;
    const char* kind;
};
