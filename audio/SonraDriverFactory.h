#pragma once
// How the engine makes its output driver: the AudioTrack driver unless a test installs another.
// With pulled output on, the AudioTrack driver has no writer thread and the engine no update
// threads: the host's frame step runs the updates and pulls the mix (SonraEngine::StepPulled).
class SonraDriver;

using SonraDriverFactory = SonraDriver* (*)();

// Null restores the default.
void SetSonraDriverFactory(SonraDriverFactory factory);
// Null when the driver cannot be made.
SonraDriver* CreateSonraDriver();
// Before the engine initializes; off by default (the device's writer thread).
void SetSonraPulledOutput(bool on);
bool IsSonraPulledOutput();
