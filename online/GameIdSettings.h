#pragma once
// The product's ids with the online services. Both are settings of the build: the configured
// game id (also the id the tracking manager is created with) and the product's second game id,
// whose build variant hides one HUD button. Defaults are this product's values.
#include <cstdint>
#include <string>

inline constexpr const char* DefaultGameId = "1851";
inline constexpr const char* DefaultSecondGameId = "1852";

std::string GetConfiguredGameId();
std::string GetSecondGameId();
// The configured game id as a number, as the tracking manager takes it.
int32_t GetConfiguredGameIdNumber();
// Null restores the default.
void SetConfiguredGameId(const char* id);
void SetSecondGameId(const char* id);
