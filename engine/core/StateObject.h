#pragma once
// The base of a character state definition: the state data it describes.
#include "engine/core/PooledString.h"

#include <cstdint>

struct StateData;

class StateObject {
public:
    explicit StateObject(const StateData* data) : data(data) {}
    StateObject(const StateObject&) = delete;
    StateObject& operator=(const StateObject&) = delete;
    virtual ~StateObject() = default;

    virtual void SetData(const StateData* newData) { data = newData; }
    // The base class has no names of its own, whatever the selector.
    virtual const PooledString& GetName(int selector) const;

    const StateData* GetData() const { return data; }

protected:
    uint32_t word = 0;
    const StateData* data;
};
