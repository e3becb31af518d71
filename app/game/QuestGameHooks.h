#pragma once
// The game's services that quests reach: timers, saves, the deferred progress save and the
// gameplay state's quest fields.

// Points Quest::gameHooks at the game; RemoveQuestGameHooks clears them again.
void InstallQuestGameHooks();
void RemoveQuestGameHooks();
