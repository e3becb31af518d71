#pragma once
// What ties a quest to the levels it is offered in (type "QuestLinker"). Every linker is in the
// process-wide linker list from construction.
#include "world/ClassWideList.h"
#include "world/WorldObject.h"

class QuestLinker : public WorldObject {
public:
    explicit QuestLinker(const LevelTypeDesc* typeRecord = nullptr) : WorldObject(typeRecord) {
        linkers.Add(this);
    }
    ~QuestLinker() override { linkers.Remove(this); }

    int GetTypeIndex() const override { return typeIndex; }

    static inline int32_t typeIndex = 0;
    static inline ClassWideList<QuestLinker> linkers;
};
