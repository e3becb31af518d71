#pragma once
// The gameplay state's answers to the player controller: the tutorial's per-control
// permissions, whether a race runs, whether a character offers dialogue and the focus outline.
void InstallControllerGameHooks();
