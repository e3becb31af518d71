#pragma once
// The level being played: the scene of its objects with the World's own lists: the objects to
// update each logic step and to draw each frame, the characters, the map icons, the campsites
// and the lost-room doors. It makes every level object through the object class table and gives
// every type name its index. One World is current at a time.
#include "engine/core/InstanceHolder.h"
#include "world/LevelScene.h"
#include "world/ObjectList.h"

#include <cstdint>
#include <vector>

class Entity;
class WorldObject;

class World : public LevelScene, public InstanceHolder<World> {
public:
    using InstanceHolder<World>::GetInstance;

    World();
    ~World() override;

    // The object of the class the record's type name names, a plain entity for other names;
    // never null. Gives the name its type index on first use.
    Entity* CreateObject(const LevelTypeDesc* type) override;
    // On an empty type index map: "null" 0, then deco 2, player 3, camera 4, marker 5, npc 6,
    // interactible 7, mapIcon 8, vehicle 9; sets the classes' index variables that exist now.
    static void RegisterBuiltinTypeIndices();

    // On: the object moves to the end of the list; off: its first entry leaves. Null is ignored.
    void SetInUpdateList(WorldObject* object, bool on);
    void SetInDrawList(WorldObject* object, bool on);

    ObjectList updateList;
    ObjectList drawList;
    std::vector<Entity*> characters;
    std::vector<Entity*> mapIcons;
    std::vector<Entity*> campsites;
    std::vector<Entity*> lostRoomDoors;
};

// Whether the object's type index is that of "npc", "player" or "vehicle"; false for null.
bool IsCharacter(const Entity* object);
