#pragma once
// The game's side of the music director's combat check: whether a hostile character is near the
// player, by the level definition's minimap reach.
void InstallMusicHooks();
void RemoveMusicHooks();
