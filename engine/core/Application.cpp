/*
 * Stores named text properties in an ordered map whose keys match without regard to case, and
 * parses a value afresh each time it is read as a number. Lookups go through find, so reading
 * never adds an entry.
 */
#include "engine/core/Application.h"

#include "engine/core/IntegerText.h"

#include "platform/HostFolders.h"

#include <cstdlib>

Application::Application() : saveFolder(HostDataFolder()) {}

Application::~Application() = default;

bool Application::ComparePropertyKeys(const PooledString& a, const PooledString& b) {
    // An empty key is the text "", so the order stays strict and "" names one property.
    if (a.Canonical() == b.Canonical()) return false;
    return CompareNoCase(a.c_str(), b.c_str()) < 0;
}

void Application::SetProperty(const PooledString& key, const std::string& value) {
    // A match keeps the spelling stored first: setting "Volume" and then "volume" leaves one entry
    // under "Volume" with the newer value.
    properties[key] = value;
}

std::string Application::GetPropertyString(const PooledString& key) const {
    const auto found = properties.find(key);
    return found != properties.end() ? found->second : std::string();
}

int Application::GetPropertyInt(const PooledString& key, int defaultValue) const {
    const auto found = properties.find(key);
    if (found == properties.end()) return defaultValue;
    return ParseInt32(found->second.c_str()).value_or(defaultValue);
}

float Application::GetPropertyFloat(const PooledString& key, float defaultValue) const {
    const auto found = properties.find(key);
    // Text with no leading number, such as "abc", reads as 0 here rather than as the default.
    return found != properties.end() ? static_cast<float>(strtod(found->second.c_str(), nullptr))
                                     : defaultValue;
}
