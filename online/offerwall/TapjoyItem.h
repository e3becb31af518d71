#pragma once
// One reward item waiting at the offer-wall script.
#include <cstdint>

struct TapjoyItem {
    static constexpr int32_t TypeNone = 0;
    static constexpr int32_t TypeExperience = 1;
    static constexpr int32_t TypeCash = 2;
    static constexpr int32_t TypeCredits = 3;
    static constexpr int32_t TypeMedals = 4;
    static constexpr int32_t TypeStars = 5;

    int32_t type = TypeNone;
    int32_t id = 0;
    int32_t amount = 0;
};
