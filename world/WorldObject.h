#pragma once
// The base of every placed object that takes part in the world's per-step update and drawing:
// membership of the World's update and draw lists, day-only and night-only enabling, and sounds
// that follow the object. Also the names of the material map slots that model materials use.
#include "engine/core/PooledString.h"
#include "world/Entity.h"

#include <array>
#include <cstdint>
#include <vector>

class Damage;
class ModelInstance;
class WeaponInstance;

class WorldObject : public Entity {
public:
    // A sound that follows the object: the play id, and when it was to end.
    struct AttachedSound {
        int32_t soundId;
        uint32_t expiryMs;
    };
    // Duration 0 attaches for as long as the sound plays.
    static constexpr uint32_t UntilSoundEndsMs = 999999999;
    static constexpr size_t MapSlotCount = 12;

    explicit WorldObject(const LevelTypeDesc* typeRecord = nullptr);
    ~WorldObject() override;

    void LoadProperties() override;
    void Update(uint32_t elapsedMs) override;
    void SetEnabled(bool enable) override;
    bool IsEnabled() const override;
    void ReadStateProperties() override;
    int GetTypeIndex() const override;

    virtual void Draw();
    virtual bool IsHidden() const;
    virtual int ReservedQuery() const;
    virtual void OnDamage(Entity* attacker, float damage, int hit);
    // The damage handler of a hit that carries its definition and weapon; nothing here.
    virtual void OnDamage(Entity* attacker, Damage& damage, const WeaponInstance* weapon);
    // Told of a hit without damage (a kick); nothing here.
    virtual void OnWeaponHit() {}
    virtual void OnHit(Entity* other);
    virtual ModelInstance* GetModelInstance() const;

    // Store the wish and join or leave the list; an unchanged wish does nothing.
    void SetUpdating(bool on);
    void SetDrawing(bool on);
    // Join or leave the list for a while, keeping the wish.
    void JoinUpdateList(bool on);
    void JoinDrawList(bool on);
    void AttachTimedSound(int32_t soundId, uint32_t durationMs);
    bool IsActiveAtTimeOfDay() const;

    bool IsDayEnabled() const { return dayEnabled; }
    bool IsNightEnabled() const { return nightEnabled; }
    bool WantsUpdateList() const { return inUpdateList; }
    bool WantsDrawList() const { return inDrawList; }
    const std::vector<AttachedSound>& GetAttachedSounds() const { return attachedSounds; }

    // In definition order: "<Ambient>", "<Diffuse>", ... "<Displacement>".
    static const std::array<PooledString, MapSlotCount>& MapSlotNames();
    // The map kind of a texture slot name; a name outside the table keeps its position.
    static int MapKindOf(const PooledString& slotName, int position);

private:
    std::vector<AttachedSound> attachedSounds;
    bool dayEnabled = true;
    bool nightEnabled = true;
    bool inUpdateList = false;
    bool inDrawList = false;
};
