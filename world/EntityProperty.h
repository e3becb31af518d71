#pragma once
// One named, typed, multi-valued setting of an entity, read from the level file. Names and labels
// point into the level's string table. A property with one value takes it from a pool;
// more values live in a plain array. Type-4 values own their embedded objects.
#include <cstdint>
#include <string>

class DataReader;
class Entity;
class PooledString;
class PropertyValuePool;

enum class EntityPropertyType : uint8_t {
    Float = 0,
    IntLabel = 1,
    Int = 2,
    Text = 3,
    Object = 4,
    LabelPair = 5,
    Vector = 6,
    IntPair = 7,
    Undefined = 255,
};

// One value of types 0, 2 and 4.
union PropertyScalar {
    float f;
    int32_t i;
    Entity* object;
};

// One value of types 1 (number[0], label[1]), 5 (label[0], label[1]) and 7 (number[0], number[1]).
struct PropertyPair {
    int32_t number[2];
    const PooledString* label[2];
};

// One value of type 6.
struct PropertyVector {
    float v[4];
};

class EntityProperty {
public:
    static constexpr uint32_t KeepBit = 0x80000000u;
    static constexpr uint32_t MaxVectorFloats = 4;

    EntityProperty() = default;
    ~EntityProperty() { Free(); }
    EntityProperty(EntityProperty&& other) noexcept;
    EntityProperty& operator=(EntityProperty&& other) noexcept;
    EntityProperty(const EntityProperty&) = delete;
    EntityProperty& operator=(const EntityProperty&) = delete;

    // The level record: name, keep flag, type mask, count, values. False (logged) when the
    // data ends early or the record is malformed; the property is then freed.
    bool Read(DataReader& in);
    // The form without name and keep flag that clip keys use.
    bool ReadValuesOnly(DataReader& in);
    // Value storage for the type; a count of 0 is stored as 1.
    void Allocate(uint8_t type, uint32_t count);
    void Free();
    void Destroy() { Free(); }
    bool ReadValue(uint32_t index, DataReader& in);

    void LoadEmbedded();
    void FinishEmbedded();
    void ClearValue(uint32_t index);
    // Copies value index of other (same type) into this one; true when it changed.
    bool CopyValueFrom(uint32_t index, const EntityProperty& other);

    // The type of a file's one-bit mask: its highest set bit minus 1; 255 for masks 0 and 1.
    static uint8_t TypeFromMask(uint16_t mask);

    const PooledString* GetName() const { return name; }
    void SetName(const PooledString* n) { name = n; }
    uint8_t GetTypeIndex() const { return static_cast<uint8_t>(packed & 0xFF); }
    EntityPropertyType GetType() const { return static_cast<EntityPropertyType>(packed & 0xFF); }
    uint32_t GetCount() const { return (packed >> 8) & 0xFFFF; }
    bool IsKept() const { return (packed & KeepBit) != 0; }
    void SetKept(bool keep) { packed = keep ? (packed | KeepBit) : (packed & ~KeepBit); }
    const PooledString* GetLabel(uint32_t index) const;
    void SetLabel(uint32_t index, const PooledString* label);

    // Value index, or null when the index is not below the count or the type holds another kind.
    PropertyScalar* GetScalar(uint32_t index) const;
    PropertyPair* GetPair(uint32_t index) const;
    PropertyVector* GetVector(uint32_t index) const;
    std::string* GetText(uint32_t index) const;
    // The first four bytes of a value of numbers (types 0, 1, 2, 6 and 7), as stored.
    bool GetFirstWord(uint32_t index, uint32_t& word) const;
    // The embedded object of a type-4 value, or null.
    Entity* GetObject(uint32_t index) const;

    // The four shared pools, by value kind.
    static PropertyValuePool& ScalarPool();
    static PropertyValuePool& PairPool();
    static PropertyValuePool& VectorPool();
    static PropertyValuePool& TextPool();

private:
    bool ReadBody(DataReader& in, uint16_t mask, uint16_t count);
    void* Value(uint32_t index, uint32_t size) const;

    const PooledString* name = nullptr;
    const PooledString** labels = nullptr;
    void* values = nullptr;
    uint32_t packed = 0;
};
