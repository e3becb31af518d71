#pragma once
// What an NPC definition holds toward every character definition of the level: one byte of
// relation bits per definition, indexed by the other definition's instance index. Reading is
// checked: an index beyond the table (a definition made after the table was sized) reads 0.
#include <cstdint>
#include <vector>

class Entity;
class PooledString;

class RelationTable {
public:
    static constexpr uint8_t JoinAttack = 0x01;
    static constexpr uint8_t JoinDefense = 0x02;
    static constexpr uint8_t Preys = 0x04;
    static constexpr uint8_t FriendFire = 0x08;
    static constexpr uint8_t CourageAlly = 0x10;
    static constexpr uint8_t IncludeToTargets = 0x20;

    // size zeroed bytes (none for a size below 1).
    void Reset(int32_t size);
    // The byte of the definition index; 0 outside the table.
    uint8_t Get(int32_t index) const;
    bool Has(int32_t index, uint8_t bits) const { return (Get(index) & bits) != 0; }
    // ORs the bits into the byte of the index, growing the table for a later definition; a
    // negative index changes nothing.
    void Mark(int32_t index, uint8_t bits);
    // Marks every definition that a value of the owner's link list names; a missing list, or a
    // link to no object or to no character definition, marks nothing.
    void MarkFromList(const Entity& owner, const PooledString& listName, uint8_t bits);
    int32_t GetSize() const { return int32_t(bytes.size()); }

private:
    std::vector<uint8_t> bytes;
};
