#pragma once
// The folders the start-up sets up: the application path (platform/ApplicationPath.h: the host's SD
// data folder followed by "/", made the working directory, so resource paths are relative to it),
// the private data folder, and paths of named files in them. Paths longer than the device's 511
// characters are refused with a log line.
#include <string>

// Sets the application path from the host's SD folder and changes the working directory to
// it; false (with a log line) when the folder is too long or cannot be entered.
bool InitPaths(const std::string& sdFolder);
// The private data folder (a setting; the device default is the application's private folder).
std::string GlueDataFolder();
// "<SD game folder>/<name>"; "" (with a log line) when too long.
std::string MakeSdCardPath(const char* name);
// "<SD game folder>/<name>" when useSd, else "<application path>/<name>"; "" when too long.
std::string MakeDataPath(const char* name, bool useSd);
