#pragma once
// A calendar time in local time as the pricing service writes it. A field that was never given
// holds Unset.
#include <cstdint>
#include <ctime>
#include <string_view>
#include <tuple>

struct PricingDateTime {
    static constexpr int32_t Unset = -1;

    int32_t day = Unset;
    int32_t month = Unset;
    int32_t year = Unset;
    int32_t hour = Unset;
    int32_t minute = Unset;
    int32_t second = Unset;

    // The broken-down local time as the service counts it (four-digit year, months from 1).
    static PricingDateTime FromLocalTime(const std::tm& local);
    // The local time of the engine's wall clock, read through localtime_r.
    static PricingDateTime Now();

    // Fills the fields that "YYYY-MM-DD hh:mm:ss" gives; a token that is no number, and the
    // whole time part when the text has no blank, leave their fields as they are.
    void Parse(std::string_view text);

    // Year, month, day, hour, minute, second: the first field that differs decides.
    auto Key() const { return std::tie(year, month, day, hour, minute, second); }
    friend bool operator==(const PricingDateTime& a, const PricingDateTime& b) {
        return a.Key() == b.Key();
    }
    friend auto operator<=>(const PricingDateTime& a, const PricingDateTime& b) {
        return a.Key() <=> b.Key();
    }
};
