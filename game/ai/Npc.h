#pragma once
// A non-player character (type "npc").
#include "game/ai/AICharacter.h"
#include "game/ai/NpcAiController.h"

class NPCDef;
class Quest;

class Npc : public AICharacter {
public:
    explicit Npc(const LevelTypeDesc* typeRecord = nullptr) : AICharacter(typeRecord) {}

    int GetTypeIndex() const override { return typeIndex; }
    void LoadProperties() override { InitFromDefinition(nullptr); }
    // The weapon handler's step, then the actor's; the AI's own steps come with it.
    void Update(uint32_t elapsedMs) override;
    // Brings a character made at run time into play at point (a unique "SPAWNEDNPC_ID" name,
    // a random heading), its AI reset, in the World's NPC list.
    void SpawnAt(const NPCDef* definition, const Vec3& point);
    // Takes the character out of play; the caller deletes it afterwards.
    void Despawn();
    // What the definition's "EnableImpaler" says.
    bool CanBeImpaled() const override;

    // Whether a kick from the point along the unit direction reaches the character: its
    // definition allows bashing, it stands within 50 degrees of the direction and the probe
    // from behind the point to it meets nothing.
    bool CanBeBashedFrom(const Vec3& from, const Vec3& direction);

    // Whether the character fights the player; until the NPCs' relations come, none does.
    bool IsHostile() const { return false; }
    // The expected damage of its current weapon; 0 until the NPC's weapon figures come.
    float weaponDamage = 0.0f;
    // Set by the hit that killed the character when it was a headshot.
    bool killedByHeadshot = false;
    // The quest the character gives, or null.
    Quest* questGiver = nullptr;
    NpcAiController aiController{*this};

    static inline int32_t typeIndex = 0;
};
