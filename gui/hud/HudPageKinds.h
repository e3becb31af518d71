#pragma once
// The HUD's page elements that layouts name by record type: the world map view and the lock
// puzzle's board. The game names them with its other hooks; tools and tests that build such
// pages without the game name them themselves.
void InstallHudPageKinds();
void RemoveHudPageKinds();
