#pragma once
// The game's side of the level's triggers: the cinematic flag, the deferred progress save, the
// level-name check and the switch to the level-change state. Installed and removed with the
// player's hooks.
void InstallTriggerHooks();
void RemoveTriggerHooks();
