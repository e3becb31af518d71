/*
 * Stores, reads and copies property values whose layout depends on a type byte. Read or
 * ReadValuesOnly takes the mask and count from the stream, ReadBody sizes the storage through
 * Allocate, and ReadValue fills one slot at a time. The typed getters check the value kind before
 * they cast the untyped storage, and the other methods reach single values through them. Type and
 * count share one packed word, which also tells Free how the storage was obtained, so the word and
 * the storage must change together. Embedded entities are owned here and are deleted with the
 * values.
 */
#include "world/EntityProperty.h"

#include "engine/core/DataReader.h"
#include "engine/core/Memory.h"
#include "engine/core/PooledString.h"
#include "world/Entity.h"
#include "world/LevelScene.h"
#include "world/LevelTypeDesc.h"
#include "world/PropertyValuePool.h"

#include <cmath>
#include <cstring>
#include <new>

namespace {

// The storage layouts behind the property types. Types that share a layout share a pool, a slot
// size and a getter.
enum class ValueKind { None, Scalar, Pair, Vector, Text };

// Object counts as Scalar because its pointer lives in the same union as the float and the
// integer. Type bytes outside the enum give None, which has no value storage.
ValueKind KindOf(uint8_t type) {
    switch (static_cast<EntityPropertyType>(type)) {
    case EntityPropertyType::Float:
    case EntityPropertyType::Int:
    case EntityPropertyType::Object:
        return ValueKind::Scalar;
    case EntityPropertyType::IntLabel:
    case EntityPropertyType::LabelPair:
    case EntityPropertyType::IntPair:
        return ValueKind::Pair;
    case EntityPropertyType::Vector:
        return ValueKind::Vector;
    case EntityPropertyType::Text:
        return ValueKind::Text;
    default:
        return ValueKind::None;
    }
}

uint32_t SizeOf(ValueKind kind) {
    switch (kind) {
    case ValueKind::Scalar:
        return sizeof(PropertyScalar);
    case ValueKind::Pair:
        return sizeof(PropertyPair);
    case ValueKind::Vector:
        return sizeof(PropertyVector);
    case ValueKind::Text:
        return sizeof(std::string);
    default:
        return 0;
    }
}

// The default case also catches None, so callers must rule that out first: Allocate returns early
// for it, and Free gets here only when values is set.
PropertyValuePool& PoolOf(ValueKind kind) {
    switch (kind) {
    case ValueKind::Scalar:
        return EntityProperty::ScalarPool();
    case ValueKind::Pair:
        return EntityProperty::PairPool();
    case ValueKind::Vector:
        return EntityProperty::VectorPool();
    default:
        return EntityProperty::TextPool();
    }
}

// Largest difference per component that CopyValueFrom still reports as unchanged.
constexpr float VectorTolerance = 0.00005f;
constexpr uint8_t EmbeddedEntityTag = 'e';

} // namespace

// The pool is built on the first call, so it does not depend on the order in which other statics
// are initialised. Its slot size must equal what SizeOf gives for the same kind.
PropertyValuePool& EntityProperty::ScalarPool() {
    static PropertyValuePool pool(sizeof(PropertyScalar));
    return pool;
}

PropertyValuePool& EntityProperty::PairPool() {
    static PropertyValuePool pool(sizeof(PropertyPair));
    return pool;
}

PropertyValuePool& EntityProperty::VectorPool() {
    static PropertyValuePool pool(sizeof(PropertyVector));
    return pool;
}

PropertyValuePool& EntityProperty::TextPool() {
    static PropertyValuePool pool(sizeof(std::string));
    return pool;
}

// Takes over the storage pointers and leaves the source empty; otherwise both destructors would
// free the same values. Pointers to values stay good after a move, but a pointer to the property
// itself does not follow it.
EntityProperty::EntityProperty(EntityProperty&& other) noexcept
    : name(other.name), labels(other.labels), values(other.values), packed(other.packed) {
    other.name = nullptr;
    other.labels = nullptr;
    other.values = nullptr;
    other.packed = 0;
}

EntityProperty& EntityProperty::operator=(EntityProperty&& other) noexcept {
    if (this != &other) {
        // The old values must go while packed still describes them, since Free takes their type
        // and count from it.
        Free();
        name = other.name;
        labels = other.labels;
        values = other.values;
        packed = other.packed;
        other.name = nullptr;
        other.labels = nullptr;
        other.values = nullptr;
        other.packed = 0;
    }
    return *this;
}

// Turns a mask into a type by its highest set bit. Mask 0x0008 has bit 3 highest and gives type 2,
// Int; if lower bits are set as well, they are ignored. The early return guarantees a set bit
// above bit 0, so the loop ends and the subtraction cannot go below 0.
uint8_t EntityProperty::TypeFromMask(uint16_t mask) {
    if (mask < 2) return 255;
    int highest = 15;
    while ((mask & (1u << highest)) == 0) --highest;
    return static_cast<uint8_t>(highest - 1);
}

// Replaces whatever the property held. Types without a value kind still get a label array, because
// ReadValue reads a label for them too.
void EntityProperty::Allocate(uint8_t type, uint32_t count) {
    Free();
    // The count has 16 bits in packed, so 70000 is stored as 65535, and 0 becomes 1.
    uint32_t stored = count == 0 ? 1 : (count > 0xFFFF ? 0xFFFF : count);
    // Type sits in bits 0 to 7 and count in bits 8 to 23; the top byte, with the keep bit, is
    // carried over. A kept Int property with three values becomes 0x80000302.
    packed = (packed & 0xFF000000u) | (stored << 8) | type;
    labels = static_cast<const PooledString**>(MemAlloc(stored * sizeof(PooledString*)));
    ValueKind kind = KindOf(type);
    if (kind == ValueKind::None) return;
    if (stored == 1)
        values = PoolOf(kind).Allocate();
    else
        values = MemAlloc(size_t(stored) * SizeOf(kind));
    // Pool slots and plain arrays are raw memory, so each string has to be constructed in place
    // before it is used. Free runs the matching destructors.
    if (kind == ValueKind::Text) {
        for (uint32_t i = 0; i < stored; ++i)
            new (static_cast<std::string*>(values) + i) std::string();
    }
}

// Releases labels and values and may be called repeatedly. The type and the keep bit survive,
// while the count drops to 0, so the getters then return null.
void EntityProperty::Free() {
    uint32_t count = GetCount();
    MemFree(labels);
    labels = nullptr;
    if (values != nullptr) {
        ValueKind kind = KindOf(GetTypeIndex());
        if (kind == ValueKind::Text) {
            for (uint32_t i = 0; i < count; ++i)
                static_cast<std::string*>(values)[i].~basic_string();
        } else if (GetType() == EntityPropertyType::Object) {
            for (uint32_t i = 0; i < count; ++i) {
                Entity* object = static_cast<PropertyScalar*>(values)[i].object;
                // The slot is cleared before the delete, so code that runs during the entity's
                // destruction and looks here finds null and not a half-destroyed object.
                static_cast<PropertyScalar*>(values)[i].object = nullptr;
                delete object;
            }
        }
        // Must mirror the choice in Allocate: a single value goes back to its pool, several go
        // back to the heap.
        if (count == 1)
            PoolOf(kind).Release(values);
        else
            MemFree(values);
        values = nullptr;
    }
    packed &= ~0x00FFFF00u;
}

// The common bounds check of the typed getters. The size passed in must be that of the stored
// kind, as it sets the stride between values.
void* EntityProperty::Value(uint32_t index, uint32_t size) const {
    if (values == nullptr || index >= GetCount()) return nullptr;
    return static_cast<uint8_t*>(values) + size_t(index) * size;
}

PropertyScalar* EntityProperty::GetScalar(uint32_t index) const {
    if (KindOf(GetTypeIndex()) != ValueKind::Scalar) return nullptr;
    return static_cast<PropertyScalar*>(Value(index, sizeof(PropertyScalar)));
}

PropertyPair* EntityProperty::GetPair(uint32_t index) const {
    if (KindOf(GetTypeIndex()) != ValueKind::Pair) return nullptr;
    return static_cast<PropertyPair*>(Value(index, sizeof(PropertyPair)));
}

PropertyVector* EntityProperty::GetVector(uint32_t index) const {
    if (KindOf(GetTypeIndex()) != ValueKind::Vector) return nullptr;
    return static_cast<PropertyVector*>(Value(index, sizeof(PropertyVector)));
}

std::string* EntityProperty::GetText(uint32_t index) const {
    if (KindOf(GetTypeIndex()) != ValueKind::Text) return nullptr;
    return static_cast<std::string*>(Value(index, sizeof(std::string)));
}

Entity* EntityProperty::GetObject(uint32_t index) const {
    // GetScalar alone would also accept Float and Int, whose bits are not a pointer, so the exact
    // type is tested first.
    if (GetType() != EntityPropertyType::Object) return nullptr;
    PropertyScalar* value = GetScalar(index);
    return value ? value->object : nullptr;
}

// Leaves word untouched when it returns false. LabelPair, Text and Object are refused because
// their values start with no number.
bool EntityProperty::GetFirstWord(uint32_t index, uint32_t& word) const {
    const void* first = nullptr;
    switch (GetType()) {
    case EntityPropertyType::Float:
    case EntityPropertyType::Int:
        first = GetScalar(index);
        break;
    case EntityPropertyType::IntLabel:
    case EntityPropertyType::IntPair:
        first = GetPair(index);
        break;
    case EntityPropertyType::Vector:
        first = GetVector(index);
        break;
    default:
        break;
    }
    if (first == nullptr) return false;
    // Copies the raw bits without converting: a Float of 1.0 gives 0x3F800000, an Int of 1 gives
    // 1.
    std::memcpy(&word, first, sizeof word);
    return true;
}

const PooledString* EntityProperty::GetLabel(uint32_t index) const {
    return labels != nullptr && index < GetCount() ? labels[index] : nullptr;
}

void EntityProperty::SetLabel(uint32_t index, const PooledString* label) {
    if (labels != nullptr && index < GetCount()) labels[index] = label;
}

bool EntityProperty::Read(DataReader& in) {
    const PooledString* propertyName = nullptr;
    uint8_t keep = 0;
    uint16_t mask = 0;
    uint16_t count = 0;
    // The header goes into locals first, so a record that ends within it leaves the property as it
    // was.
    if (!in.String(propertyName) || !in.U8(keep) || !in.U16(mask) || !in.U16(count)) return false;
    name = propertyName;
    // Can be set before the body is read because Allocate and Free both preserve the keep bit.
    SetKept(keep != 0);
    if (ReadBody(in, mask, count)) return true;
    name = nullptr;
    return false;
}

bool EntityProperty::ReadValuesOnly(DataReader& in) {
    uint16_t mask = 0;
    uint16_t count = 0;
    if (!in.U16(mask) || !in.U16(count)) return false;
    return ReadBody(in, mask, count);
}

bool EntityProperty::ReadBody(DataReader& in, uint16_t mask, uint16_t count) {
    // Every value starts with a 4-byte label, so a count the data cannot hold is refused before
    // anything is allocated for it.
    if (!in.CanHold(count, 4, "property values")) return false;
    Allocate(TypeFromMask(mask), count);
    for (uint32_t i = 0; i < count; ++i) {
        // One bad value discards the whole property, including embedded objects already made for
        // earlier values.
        if (!ReadValue(i, in)) {
            Free();
            return false;
        }
    }
    return true;
}

// Reads the label and then the payload for the type. The bounds test and the switch on the type
// together make the getter results below non-null, so they are used without a check.
bool EntityProperty::ReadValue(uint32_t index, DataReader& in) {
    if (labels == nullptr || index >= GetCount())
        return in.Fail("property value %u outside its storage", index);
    if (!in.String(labels[index])) return false;
    switch (GetType()) {
    case EntityPropertyType::Float:
        return in.F32(GetScalar(index)->f);
    case EntityPropertyType::Int:
        return in.I32(GetScalar(index)->i);
    case EntityPropertyType::IntLabel: {
        PropertyPair* pair = GetPair(index);
        return in.I32(pair->number[0]) && in.String(pair->label[1]);
    }
    case EntityPropertyType::Text: {
        int32_t length = 0;
        if (!in.I32(length)) return false;
        if (length < 0) return in.Fail("property text with a negative length %d", length);
        // Checked before the resize, so that a corrupt length cannot cause a huge allocation.
        if (uint32_t(length) > in.Remaining())
            return in.Fail("level record ends early: property text of %d bytes, %u left", length,
                           in.Remaining());
        std::string* text = GetText(index);
        text->resize(uint32_t(length));
        return in.Bytes(text->data(), uint32_t(length));
    }
    case EntityPropertyType::LabelPair: {
        PropertyPair* pair = GetPair(index);
        return in.String(pair->label[0]) && in.String(pair->label[1]);
    }
    case EntityPropertyType::Vector: {
        uint8_t n = 0;
        if (!in.U8(n)) return false;
        // Floats past the fourth have no room; they are consumed and dropped to stay in step.
        uint32_t kept = n < MaxVectorFloats ? n : MaxVectorFloats;
        // With n = 6, four floats are stored and (6 - 4) * 4 = 8 bytes are skipped.
        return in.Floats(GetVector(index)->v, kept) && in.Skip((n - kept) * 4);
    }
    case EntityPropertyType::IntPair: {
        PropertyPair* pair = GetPair(index);
        return in.I32(pair->number[0]) && in.I32(pair->number[1]);
    }
    case EntityPropertyType::Object: {
        uint8_t present = 0;
        if (!in.U8(present)) return false;
        if (present == 0) return true;
        uint8_t tag = 0;
        if (!in.U8(tag)) return false;
        // Any other tag is a null value with nothing after it.
        if (tag != EmbeddedEntityTag) return true;
        uint8_t unused = 0;
        int32_t typeId = 0;
        if (!in.U8(unused) || !in.I32(typeId)) return false;
        LevelScene* scene = LevelScene::Of(in);
        if (scene == nullptr) return in.Fail("embedded object read without a scene");
        const LevelTypeDesc* type = scene->FindType(typeId);
        // Nothing is made from a type id that names no type record.
        if (type == nullptr)
            return in.Fail("embedded object of type %d, which has no type record", typeId);
        Entity* object = scene->CreateObject(type);
        if (object == nullptr) return in.Fail("no object made for level type %d", typeId);
        // Stored before its record is read, so that if ReadRecord fails the property already owns
        // the object and the Free in ReadBody deletes it.
        GetScalar(index)->object = object;
        object->SetName(labels[index]);
        return object->ReadRecord(in);
    }
    default: {
        // An unknown type is taken to have a four-byte payload, which is consumed so that the next
        // label is read from the right place.
        uint32_t dropped;
        return in.U32(dropped);
    }
    }
}

void EntityProperty::LoadEmbedded() {
    if (GetType() != EntityPropertyType::Object) return;
    for (uint32_t i = 0; i < GetCount(); ++i) {
        // Slots may be null, since a value can be recorded as absent or with another tag.
        if (Entity* object = GetObject(i)) object->LoadProperties();
    }
}

void EntityProperty::FinishEmbedded() {
    if (GetType() != EntityPropertyType::Object) return;
    for (uint32_t i = 0; i < GetCount(); ++i) {
        if (Entity* object = GetObject(i)) object->FinishInit();
    }
}

// Affects IntLabel and Text only; the integer of an IntLabel stays. CopyValueFrom compares against
// the cleared value, so a later copy of a non-empty text is reported as a change.
void EntityProperty::ClearValue(uint32_t index) {
    if (GetType() == EntityPropertyType::IntLabel) {
        if (PropertyPair* pair = GetPair(index)) pair->label[1] = &PooledString::Empty;
    } else if (GetType() == EntityPropertyType::Text) {
        if (std::string* text = GetText(index)) text->clear();
    }
}

// The result is false both for an equal value and for a copy that could not be made: differing
// types, an index beyond either count, or a type not handled here.
bool EntityProperty::CopyValueFrom(uint32_t index, const EntityProperty& other) {
    if (other.GetTypeIndex() != GetTypeIndex()) return false;
    switch (GetType()) {
    case EntityPropertyType::Float:
    case EntityPropertyType::Int: {
        PropertyScalar* to = GetScalar(index);
        const PropertyScalar* from = other.GetScalar(index);
        if (to == nullptr || from == nullptr) return false;
        bool changed = GetType() == EntityPropertyType::Float ? to->f != from->f : to->i != from->i;
        *to = *from;
        return changed;
    }
    case EntityPropertyType::IntLabel: {
        PropertyPair* to = GetPair(index);
        const PropertyPair* from = other.GetPair(index);
        if (to == nullptr || from == nullptr) return false;
        // Only the label decides whether the value changed; the number is copied without being
        // compared. Labels are compared by address, not by their characters.
        bool changed = to->label[1] != from->label[1];
        to->number[0] = from->number[0];
        to->label[1] = from->label[1];
        return changed;
    }
    case EntityPropertyType::LabelPair:
    case EntityPropertyType::IntPair: {
        PropertyPair* to = GetPair(index);
        const PropertyPair* from = other.GetPair(index);
        if (to == nullptr || from == nullptr) return false;
        // Compares the pair as raw bytes, so label pairs too are told apart by address.
        bool changed = std::memcmp(to, from, sizeof(PropertyPair)) != 0;
        *to = *from;
        return changed;
    }
    case EntityPropertyType::Text: {
        std::string* to = GetText(index);
        const std::string* from = other.GetText(index);
        if (to == nullptr || from == nullptr) return false;
        bool changed = *to != *from;
        *to = *from;
        return changed;
    }
    case EntityPropertyType::Vector: {
        PropertyVector* to = GetVector(index);
        const PropertyVector* from = other.GetVector(index);
        if (to == nullptr || from == nullptr) return false;
        bool changed = false;
        // Every component is compared with the tolerance: a move of 0.00003 reports no change, one
        // of 0.0001 does. The new value is stored in both cases.
        for (uint32_t i = 0; i < 4; ++i) {
            if (std::fabs(to->v[i] - from->v[i]) > VectorTolerance) changed = true;
        }
        *to = *from;
        return changed;
    }
    // Object values are not copied: each has a single owner, and a second pointer to the same
    // entity would have it deleted twice.
    default:
        return false;
    }
}
