#pragma once
// The virtual resolution that the game draws in, a setting of the host: the glue picks it before
// the engine starts and the renderer's first viewport takes it. The renderer thread sets it at
// start-up; any thread may read it.

// 960 x 640 until set; the glue picks 480 x 320 or 960 x 640 from the screen size.
int GetVirtualWidth();
int GetVirtualHeight();
void SetVirtualResolution(int width, int height);
