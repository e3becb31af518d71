#pragma once
// Gives races the gameplay state's tutorial mode and screen fade.
void InstallRaceHooks();
void RemoveRaceHooks();
