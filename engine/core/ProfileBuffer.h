#pragma once
// The profiler's sample buffer and its dump: a self-describing binary table of eight columns
// (Name, id, parent, proc, thread, time, start, end), written little-endian with stream strings.
// The Game holds one; nothing in the engine produces samples yet.
#include "engine/core/ProfileSample.h"

#include <cstdint>
#include <vector>

class WritableStream;

class ProfileBuffer {
public:
    void AddSample(const ProfileSample& sample) { samples.push_back(sample); }
    // Writes the dump, then empties the buffer. The records are written only when the buffer
    // holds at least two samples.
    void Write(WritableStream& stream);

    uint32_t GetCount() const { return static_cast<uint32_t>(samples.size()); }
    const std::vector<ProfileSample>& GetSamples() const { return samples; }
    void Clear() { samples.clear(); }

private:
    std::vector<ProfileSample> samples;
};
