#pragma once
// Particle templates for the tests: written with the level writer, read back through the pool,
// and a particle manager and emitters to step them with.
#include "engine/core/DataReader.h"
#include "engine/core/MemoryStream.h"
#include "engine/core/PooledString.h"
#include "fx/particles/ParticleEffectPool.h"
#include "tools/lib/LevelStringTable.h"
#include "tools/lib/LevelWriter.h"
#include "tools/lib/StreamWriter.h"

#include <cstdint>
#include <string>
#include <vector>

// One emitter with a key of the given count and a disc of its defaults.
inline ParticleEmitterDesc EmitterWithKeys(size_t keys) {
    ParticleEmitterDesc emitter;
    emitter.keys.resize(keys);
    return emitter;
}

inline ParticleTemplateDesc TemplateOf(std::vector<ParticleEmitterDesc> emitters) {
    ParticleTemplateDesc particle;
    particle.id = 80;
    particle.name = 0;
    particle.emitters = std::move(emitters);
    return particle;
}

inline std::vector<uint8_t> TemplateBytes(const ParticleTemplateDesc& particle) {
    StreamWriter out;
    WriteParticleTemplate(out, particle);
    return out.Data();
}

// Reads the bytes (or their first length bytes) as a template record.
inline bool ReadTemplate(ParticleEffectPool& pool, const std::vector<uint8_t>& bytes,
                         size_t length) {
    static const PooledString Strings[] = {PooledString("Sparks"), PooledString("Additive")};
    MemoryStream stream(bytes.data(), uint32_t(length), PooledString("template"));
    DataReader in(stream);
    in.SetStringTable(Strings, 2);
    return pool.Load(in);
}

// A value of a values-only block that carries the name of that string index.
inline PropertyValueDesc Carrying(int32_t name) {
    PropertyValueDesc value;
    value.second = name;
    return value;
}

// Reads the template with the given level strings (index 0 names the pool).
inline bool ReadTemplate(ParticleEffectPool& pool, const ParticleTemplateDesc& particle,
                         const LevelStringTable& names) {
    std::vector<PooledString> strings;
    for (const std::string& s : names.Strings()) strings.emplace_back(s.c_str());
    const std::vector<uint8_t> bytes = TemplateBytes(particle);
    MemoryStream stream(bytes.data(), uint32_t(bytes.size()), PooledString("template"));
    DataReader in(stream);
    in.SetStringTable(strings.data(), uint32_t(strings.size()));
    return pool.Load(in);
}

inline bool ReadTemplate(ParticleEffectPool& pool, const ParticleTemplateDesc& particle) {
    const std::vector<uint8_t> bytes = TemplateBytes(particle);
    return ReadTemplate(pool, bytes, bytes.size());
}
