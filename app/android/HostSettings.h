#pragma once
// What the Android glue sets up for the engine before it starts: the virtual resolution that the
// game draws in. The renderer thread sets it at start-up; any thread may read it. (The device
// folders are in platform/HostFolders.h.)

// 960 x 640 until set; the glue picks 480 x 320 or 960 x 640 from the screen size.
int GetVirtualWidth();
int GetVirtualHeight();
void SetVirtualResolution(int width, int height);
