#pragma once
// A particle template of a level: an id, a name and a template effect whose emitters are read
// from the level file's particle-template record. It hands out effects cloned from the
// template, steps the live ones, and takes finished ones back for reuse.
#include <cstdint>
#include <memory>
#include <vector>

class DataReader;
class ParticleEffect;
class ParticleEmitter;
class PooledString;

class ParticleEffectPool {
public:
    ParticleEffectPool();
    virtual ~ParticleEffectPool();

    // The template record: id, name index, emitter count, emitters. The record has no length
    // to resume after, so a record cut short or malformed fails (logged) and fails the level.
    // The template effect is left inactive.
    bool Load(DataReader& in);

    // An effect from the recycled ones (restarted and activated) or a new clone of the
    // template (inactive, as the template is); autoRelease set and registered. The reference is
    // the live list's entry: callers copy it at once.
    const std::shared_ptr<ParticleEffect>& Spawn();
    // Steps the live effects; finished ones with autoRelease go back to the recycled ones.
    void Update();
    // Takes an effect back early; one not in the live lists changes nothing.
    void ReturnEffect(const ParticleEffect* effect);

    const PooledString* GetName() const { return name; }
    int32_t GetId() const { return id; }
    uint32_t GetEmitterCount() const;
    // Whether the template's effect runs; only then does the world step the pool.
    bool IsTemplateActive() const;
    ParticleEffect& GetTemplate() { return *templateEffect; }
    const std::vector<std::shared_ptr<ParticleEffect>>& GetLiveEffects() const {
        return liveEffects[currentLive];
    }
    const std::vector<std::shared_ptr<ParticleEffect>>& GetRecycledEffects() const {
        return recycledEffects;
    }
    uint32_t GetUpdateCount() const { return updateCount; }

private:
    bool ReadEmitter(ParticleEmitter& emitter, DataReader& in);

    const PooledString* name = nullptr;
    int32_t id = 0;
    std::unique_ptr<ParticleEffect> templateEffect;
    int32_t currentLive = 0;
    std::vector<std::shared_ptr<ParticleEffect>> liveEffects[2];
    std::vector<std::shared_ptr<ParticleEffect>> recycledEffects;
    uint32_t updateCount = 0;
};
