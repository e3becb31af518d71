#pragma once
// An object the player can use (type "interactible"). Every one is in the process-wide list of
// interactibles from construction.
#include "world/ClassWideList.h"
#include "world/WorldObject.h"

#include <vector>

class Quest;

class Interactible : public WorldObject {
public:
    explicit Interactible(const LevelTypeDesc* typeRecord = nullptr) : WorldObject(typeRecord) {
        interactibles.Add(this);
    }
    ~Interactible() override {
        interactibles.Remove(this);
        std::erase(questGivers, this);
    }

    int GetTypeIndex() const override { return typeIndex; }
    // Empties the list before a level loads.
    static void ClearAll() {
        interactibles.ClearAll();
        questGivers.clear();
    }

    // The quest given here, or null; a quest giver is in the quest-giver list.
    Quest* quest = nullptr;
    bool questGiver = false;
    // The player's level the quest given here asks for, 0-based.
    int32_t level = 0;

    static inline int32_t typeIndex = 0;
    static inline ClassWideList<Interactible> interactibles;
    static inline std::vector<Interactible*> questGivers;
};
