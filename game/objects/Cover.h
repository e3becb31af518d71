#pragma once
// A place a character can take cover at (type "cover"), with way points along its sides. Every
// cover is in the process-wide cover list from construction; the World owns the covers, the
// list only points at them.
#include "engine/core/Vec3.h"
#include "world/ClassWideList.h"
#include "world/WorldObject.h"

#include <vector>

struct CoverWayPoint {
    Vec3 position;
    // The normal of the cover side the point lies on.
    Vec3 normal;
    std::vector<CoverWayPoint*> links;
};

class Cover;
// The process-wide list of the level's covers. It does not own them: the World deletes its
// objects, and each cover leaves the list as it goes.
using CoverList = ClassWideList<Cover>;

class Cover : public WorldObject {
public:
    explicit Cover(const LevelTypeDesc* typeRecord = nullptr) : WorldObject(typeRecord) {
        coverList.Add(this);
    }
    ~Cover() override { coverList.Remove(this); }

    // Empties the cover list before a level loads.
    static void ClearAll() { coverList.ClearAll(); }
    // Links the way points of neighbouring covers, each pair of covers once.
    static void ConnectAdjacentCovers();

    std::vector<CoverWayPoint> wayPoints;
    static inline CoverList coverList;
};
