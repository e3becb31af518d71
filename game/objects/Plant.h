#pragma once
// A harvestable spot (type "Plant"): it shows its template's full model while it holds the
// template's item and the empty model after the player has picked it. Regrowing plants take
// part by a roll at load and are full only while an active quest step collects their item,
// again no sooner than the reload time after a harvest; unique plants all start full and an
// empty one is full again as soon as the player owns fewer of the item than the template's
// full maximum minus its full count. Every plant is in the plant list from construction; a
// plant whose template does not resolve stays hidden and inert.
#include "game/objects/InteractionComponent.h"
#include "world/ClassWideList.h"
#include "world/Deco.h"

#include <cstdint>
#include <memory>
#include <vector>

class CollisionBody;
class PlantDef;

class Plant : public Deco, public InteractionComponent {
public:
    enum Appearance : int32_t { NoAppearance = -1, Empty = 0, Full = 1 };
    // The minimap's icon of a full plant.
    static constexpr int32_t MinimapIcon = 229;
    // The collision of a plant with a box: solid, not climbable.
    static constexpr uint32_t BodyFlags = 0x1001;
    static constexpr const char* UniqueHarvestSound = "sfx_ui_hiddenobject_retrieved";

    explicit Plant(const LevelTypeDesc* typeRecord = nullptr);
    // Leaves the plant list, the hidden-quest list, the collision world and the popup.
    ~Plant() override;

    const PooledString* GetTypeName() const override;
    int GetTypeIndex() const override { return typeIndex; }
    // The placement, the interaction's hooks, the template, the collision box, then the roll.
    void LoadProperties() override;
    void Update(uint32_t elapsedMs) override;
    using InteractionComponent::Update;
    // The deco's record, then the appearance, the growing flag and the timer.
    int Save(WritableStream& stream) override;
    // The record is read whole; an appearance other than 0 or 1 (-1: none yet) or a growing
    // flag other than 0 or 1 is not applied, with a log line and false. False too when the
    // record is cut short.
    bool Load(Stream& stream) override;

    // The player picks the plant: one unit of the item, or the item popup when the inventory
    // refuses it (the plant stays full).
    virtual void Harvest();
    void Interact() override { Harvest(); }

    // Swaps the model for the empty (0) or the full (1) one; nothing when it is shown already.
    void SetAppearance(int32_t value);
    // The start roll; for unique plants also the regrowth.
    void Grow();

    int32_t GetAppearance() const { return appearance; }
    const PlantDef* GetTemplate() const { return plantDef; }
    int32_t GetTimer() const { return timer; }
    bool IsGrowing() const { return growing != 0; }
    CollisionBody* GetCollisionBody() const { return collisionBody.get(); }
    bool IsUnique() const;
    // Enabled, shown, available, full, and of a template shown on the minimap.
    bool IsOnMinimap() const;
    // The plants the minimap draws, in the order of the plant list.
    static std::vector<const Plant*> MinimapPlants();

    static inline ClassWideList<Plant> plants;
    static inline int32_t typeIndex = 0;

private:
    void MakeCollisionBody();

    int32_t appearance = NoAppearance;
    PlantDef* plantDef = nullptr; // not owned
    int32_t timer = 0;
    uint8_t growing = 0;
    std::unique_ptr<CollisionBody> collisionBody;
};
