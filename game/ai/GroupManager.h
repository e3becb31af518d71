#pragma once
// The convoy groups of a level; the world creates it empty and owns it. The groups come with
// the convoy code.
#include <cstdint>

class GroupManager {
public:
    // Per logic step while the level is playable.
    void Update() { ++updateCount; }
    // At the end of loading: group numbering starts again.
    void ResetCount() { groupCount = 0; }
    // The number the next group gets.
    int32_t NextGroupNumber() { return groupCount++; }
    int32_t GetGroupCount() const { return groupCount; }
    uint32_t GetUpdateCount() const { return updateCount; }

private:
    int32_t groupCount = 0;
    uint32_t updateCount = 0;
};
