#pragma once
// The process-wide map from an object type name to its small type index. A name gets the number
// of names in the map after its entry; the map is never cleared, so an index never changes.
// Keys hold a share of the pooled name and compare by pool identity, so letter-case variants of
// one name share one index.
#include "engine/core/PooledString.h"

#include <cstdint>
#include <unordered_map>

class TypeIndexMap {
public:
    static TypeIndexMap& Instance();

    // The name's index, entering it when absent.
    int32_t IndexOf(const PooledString& name);
    // The name's index, or NotFound.
    int32_t Find(const PooledString& name) const;
    // Enters the name with the given index unless it is present.
    void Enter(const PooledString& name, int32_t index);
    size_t Size() const { return indices.size(); }
    bool IsEmpty() const { return indices.empty(); }
    // Empties the map, and forgets the indices the object classes were given from it, so that
    // no class keeps an index that the next name entered gets; for tests that start from an
    // empty process state.
    void ResetForTest();

    static constexpr int32_t NotFound = -1;

private:
    std::unordered_map<PooledString, int32_t, PooledStringHash> indices;
};
