#pragma once
// How the engine makes its output driver: the AudioTrack driver unless a test installs another.
class SonraDriver;

using SonraDriverFactory = SonraDriver* (*)();

// Null restores the default.
void SetSonraDriverFactory(SonraDriverFactory factory);
// Null when the driver cannot be made.
SonraDriver* CreateSonraDriver();
