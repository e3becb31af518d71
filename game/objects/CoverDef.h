#pragma once
// The definition of a kind of cover (type "coverdef"): the edge description alone; no cover
// refers to it at run time.
#include "game/objects/CoverEdges.h"
#include "world/Entity.h"

class CoverDef : public Entity {
public:
    explicit CoverDef(const LevelTypeDesc* typeRecord = nullptr) : Entity(typeRecord) {}

    void LoadProperties() override {
        Entity::LoadProperties();
        edges.Read(*this);
        edges.ComputeFlags();
    }
    void Update(uint32_t) override {}

    bool HasEdge(unsigned side) const { return edges.HasEdge(side); }
    uint8_t GetEdgeByte(unsigned side) const { return edges.GetEdgeByte(side); }
    const CoverEdges& GetEdges() const { return edges; }

private:
    CoverEdges edges;
};
