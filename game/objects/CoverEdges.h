#pragma once
// The edge description of a cover or a cover definition, read from "Edges": per side, whether it
// has an edge, at which ends a character can lean out, and whether it is low cover.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class Entity;

class CoverEdges {
public:
    static constexpr int SideCount = 4;
    // Bits of a side's flags byte.
    static constexpr uint8_t StartCorner = 0x1;
    static constexpr uint8_t EndCorner = 0x2;
    static constexpr uint8_t LowCover = 0x4;

    // The raw values, each truncated to a byte; a level that gives fewer than twelve leaves the
    // missing ones 0.
    void Read(const Entity& entity);
    // A side's byte sums its start value, twice its end value and four times its low value.
    void ComputeFlags();

    bool HasEdge(unsigned side) const { return GetEdgeByte(side) != 0; }
    uint8_t GetEdgeByte(unsigned side) const { return side < SideCount ? flags[side] : 0; }
    bool AnyLow() const;
    const std::vector<uint8_t>& GetRawValues() const { return raw; }

    // A float value of level data as an integer byte; 0 for values no integer holds.
    static uint8_t TruncateToByte(float value);

private:
    uint8_t RawAt(size_t index) const { return index < raw.size() ? raw[index] : 0; }

    std::vector<uint8_t> raw;
    std::array<uint8_t, SideCount> flags{};
};
