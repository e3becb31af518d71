#pragma once
// The base of everything the engine loads from a data stream and shares through its resource
// managers (textures, techniques, model data, animations, collision geometry). The protocol:
// give the resource a stream, load, unload. The owning manager sets the name and the id by
// which it finds the resource.
#include "engine/core/PooledString.h"

#include <cstdint>

class Stream;

class Resource {
public:
    Resource() = default;
    // Copies name and id; the copy never shares the stream of its source.
    Resource(const Resource& other) : name(other.name), id(other.id) {}
    Resource& operator=(const Resource&) = delete;
    virtual ~Resource() = default;

    // Remembers the stream (borrowed, not owned); true when one was given, false for null.
    virtual bool SetStream(Stream* source) = 0;
    // Reads from the remembered stream: 0 on success, -1 on failure.
    virtual int32_t Load() = 0;
    // Releases what Load built.
    virtual void Unload() = 0;

    Stream* GetStream() const { return stream; }
    const PooledString& GetName() const { return name; }
    void SetName(const PooledString& newName) { name = newName; }
    int32_t GetId() const { return id; }
    void SetId(int32_t newId) { id = newId; }

protected:
    Stream* stream = nullptr;

private:
    PooledString name;
    int32_t id = 0;
};
