/*
 * Builds the JSON bodies of the two requests and reads the package number out of a reply. The
 * bodies are put together as text: Member quotes and escapes each value, while the events go in as
 * they are.
 */
#include "online/tracking/TrackingPackages.h"

#include <json/writer.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace tralo {

namespace {
// ,"name":"value" (no comma for the first member).
void Member(std::string& out, const char* name, const std::string& value) {
    // The size test relies on the caller having started the text with "{" alone.
    out += out.size() > 1 ? ",\"" : "\"";
    out += name;
    out += "\":";
    out += Json::valueToQuotedString(value.c_str());
}
} // namespace

std::string PackageIdRequestBody(const PackageSender& sender) {
    std::string out = "{";
    Member(out, "udid", sender.deviceId);
    Member(out, "pgid", sender.gameId);
    Member(out, "mac", sender.macAddress);
    Member(out, "proto_ver", sender.protoVersion);
    return out + "}";
}

std::string PackageBody(const PackageSender& sender, const Message& message, uint64_t seconds) {
    std::string out = "{";
    Member(out, "pkg_id", std::to_string(message.id));
    Member(out, "pgid", sender.gameId);
    Member(out, "udid", sender.deviceId);
    Member(out, "ts", std::to_string(seconds));
    Member(out, "mac", sender.macAddress);
    Member(out, "proto_ver", sender.protoVersion);
    out += ",\"events\":[";
    // Already JSON events joined by commas, so quoting them would turn the array's objects into
    // one string.
    out += message.text;
    return out + "]}";
}

// "ok|41" gives 41, and a bar without digits behind it gives 0 and still true. Without a bar,
// number is left untouched.
bool ParsePackageNumber(const char* reply, int32_t& number) {
    const char* bar = reply ? strchr(reply, '|') : nullptr;
    if (!bar) return false;
    // As atoi reads it, with out-of-range texts held to the int range.
    const long long value = strtoll(bar + 1, nullptr, 10);
    number = int32_t(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
    return true;
}

} // namespace tralo
