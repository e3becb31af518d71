#pragma once
// What the Android glue sets up for the engine before it starts: the application's private data
// folder (the saves live there) and the virtual resolution that the game draws in. Both are
// settings with the device's values as defaults; the desktop host and tests set their own.
// They belong to the host's renderer thread.
#include <string>

// "/data/data/com.quorvel.android.KTPA.QuorvRVDN" until set.
const std::string& GetDataFolder();
void SetDataFolder(const std::string& path);

// 960 x 640 until set; the glue picks 480 x 320 or 960 x 640 from the screen size.
int GetVirtualWidth();
int GetVirtualHeight();
void SetVirtualResolution(int width, int height);
