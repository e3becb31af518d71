#pragma once
// A particle template of a level: an id, a name and its template emitters, read from the
// level file's particle-template record. The record carries no length, so reading it walks
// every field of every emitter (definition, passes, shape, forces) to stay in step with the
// level stream; this form keeps only the id, the name and the number of emitters.
#include <cstdint>

class PooledString;
class DataReader;

class ParticleEffectPool {
public:
    virtual ~ParticleEffectPool() = default;

    // The template record: id, name index, emitter count, emitters. False (logged) when it is
    // cut short or names a string outside the level's table.
    bool Load(DataReader& in);

    const PooledString* GetName() const { return name; }
    int32_t GetId() const { return id; }
    uint32_t GetEmitterCount() const { return emitterCount; }
    // Whether the template's effect runs; only then does the pool update each logic step.
    bool IsTemplateActive() const { return templateActive; }
    void Update() { ++updateCount; }
    uint32_t GetUpdateCount() const { return updateCount; }

    bool templateActive = false;

private:
    bool ReadEmitter(DataReader& in);

    const PooledString* name = nullptr;
    int32_t id = 0;
    uint32_t emitterCount = 0;
    uint32_t updateCount = 0;
};
