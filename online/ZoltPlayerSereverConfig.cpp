#include "online/ZoltPlayerSereverConfig.h"

#include <utility>

bool ZoltPlayerSereverConfig::m_isConfigured = false;
std::string ZoltPlayerSereverConfig::latestVersion;

void ZoltPlayerSereverConfig::Configure(std::string latest) {
    latestVersion = std::move(latest);
    m_isConfigured = true;
}

void ZoltPlayerSereverConfig::Reset() {
    latestVersion.clear();
    m_isConfigured = false;
}
