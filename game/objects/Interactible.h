#pragma once
// An object the player can use (type "interactible"). Every one is in the process-wide list of
// interactibles from construction.
#include "world/ClassWideList.h"
#include "world/WorldObject.h"

class Interactible : public WorldObject {
public:
    explicit Interactible(const LevelTypeDesc* typeRecord = nullptr) : WorldObject(typeRecord) {
        interactibles.Add(this);
    }
    ~Interactible() override { interactibles.Remove(this); }

    int GetTypeIndex() const override { return typeIndex; }
    // Empties the list before a level loads.
    static void ClearAll() { interactibles.ClearAll(); }

    static inline int32_t typeIndex = 0;
    static inline ClassWideList<Interactible> interactibles;
};
