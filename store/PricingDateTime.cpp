/*
 * Fills calendar fields either from a broken-down system time or from text. Parse splits the text
 * at the blank, ReadTriple splits each half at its separator, and ReadField stores a token that is
 * a number. Ranges are not checked, so a month of 13 stays 13.
 */
#include "store/PricingDateTime.h"

#include "platform/Clock.h"

#include "engine/core/IntegerText.h"

#include <string>

namespace {

constexpr int32_t TmYearBase = 1900;
constexpr int32_t TmMonthBase = 1;

// A token that is no number leaves its field as it is.
void ReadField(std::string_view token, int32_t& field) {
    if (std::optional<int32_t> value = ParseInt32(std::string(token).c_str())) field = *value;
}

// Up to three tokens split at the separator go to the three fields in order.
void ReadTriple(std::string_view text, char separator, int32_t* fields[3]) {
    for (int index = 0; index < 3 && !text.empty(); ++index) {
        const size_t cut = text.find(separator);
        ReadField(text.substr(0, cut), *fields[index]);
        // Needed because npos + 1 wraps to 0: nothing would be cut off, and the same token would
        // fill the next field too.
        if (cut == std::string_view::npos) break;
        text.remove_prefix(cut + 1);
    }
}

} // namespace

PricingDateTime PricingDateTime::FromLocalTime(const std::tm& local) {
    PricingDateTime result;
    result.day = local.tm_mday;
    result.month = local.tm_mon + TmMonthBase;
    result.year = local.tm_year + TmYearBase;
    result.hour = local.tm_hour;
    result.minute = local.tm_min;
    result.second = local.tm_sec;
    return result;
}

PricingDateTime PricingDateTime::Now() {
    const std::time_t seconds = static_cast<std::time_t>(ReadWallClock().seconds);
    std::tm local{};
    // A failed conversion gives a time with each field at -1, which sorts before real dates.
    if (!localtime_r(&seconds, &local)) return PricingDateTime{};
    return FromLocalTime(local);
}

void PricingDateTime::Parse(std::string_view text) {
    const size_t blank = text.find(' ');
    int32_t* date[3] = {&year, &month, &day};
    ReadTriple(text.substr(0, blank), '-', date);
    if (blank == std::string_view::npos) return;
    // A time of 08:30 sets hour and minute and leaves second as it was.
    int32_t* time[3] = {&hour, &minute, &second};
    ReadTriple(text.substr(blank + 1), ':', time);
}
