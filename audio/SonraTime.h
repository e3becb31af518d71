#pragma once
// The engine's clock and sleep. Time is the platform wall clock in double seconds; sleeps go
// through a replaceable hook so pacing can be driven by a test clock.
using SonraSleepHook = void (*)(int milliseconds);

// Wall-clock seconds: whole seconds plus microseconds * 1e-6.
double SonraNowSeconds();
// Sleeps ms * 1000 microseconds, or calls the installed hook.
void SleepMs(int milliseconds);
// Installs a replacement sleep; null restores usleep.
void SetSonraSleepHook(SonraSleepHook hook);
