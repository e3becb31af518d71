#pragma once
// Settings of the social networks: the Facebook application id built into the game (used when
// the configuration file is missing) and how long, in summed logic-step time, a request may
// stay in progress before the front fails it.
#include <cstdint>
#include <string>

inline constexpr const char* DefaultFacebookAppId = "183725461645853";
inline constexpr uint64_t DefaultSNSRequestTimeoutMs = 120000;

std::string GetBuiltInFacebookAppId();
// Null restores the default.
void SetBuiltInFacebookAppId(const char* id);
uint64_t GetSNSRequestTimeoutMs();
// 0 restores the default.
void SetSNSRequestTimeoutMs(uint64_t ms);
