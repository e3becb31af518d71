#pragma once
// One animated value of a track: its keys as the file stores them (times in 8 ms units with a
// hold bit, values still quantised), or a constant when it has none. A constant equal to the
// default of its kind points at that shared default instead of a copy of its own.
#include <cstdint>
#include <memory>
#include <vector>

struct KeyBlock {
    std::vector<uint16_t> times;
    std::vector<uint8_t> values;
};

// Two texture coordinates: a UV offset or a UV scale.
struct UvPair {
    float u = 0.0f;
    float v = 0.0f;
};

template <typename Value>
struct AnimationChannel {
    uint16_t keyCount = 0;
    std::shared_ptr<const KeyBlock> keys;
    const Value* constant = nullptr;
    std::unique_ptr<Value> ownConstant;

    void SetConstant(const Value& value, const Value& fallback, bool isDefault) {
        ownConstant.reset();
        if (isDefault) {
            constant = &fallback;
            return;
        }
        ownConstant = std::make_unique<Value>(value);
        constant = ownConstant.get();
    }
    void Release() {
        keyCount = 0;
        keys.reset();
        ownConstant.reset();
        constant = nullptr;
    }
};
