#pragma once
// The two folders of the host device that the engine knows by path: the application's private
// data folder and the SD-card game folder. Both are settings: the device paths are the
// defaults, the environment (TARNWICK_DATA_FOLDER, TARNWICK_SD_GAME_FOLDER) overrides them, and
// tests set them directly. Safe to read from any thread.
#include <string>

inline constexpr const char* DefaultDataFolder = "/data/data/com.quorvel.android.KTPA.QuorvRVDN";
inline constexpr const char* DefaultSdGameFolder = "/sdcard/quorvel/games/QuorvRVDN";

std::string HostDataFolder();
std::string HostSdGameFolder();
// Null goes back to the environment or the default.
void SetHostDataFolder(const char* path);
void SetHostSdGameFolder(const char* path);
