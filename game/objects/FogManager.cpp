#include "game/objects/FogManager.h"

LazyInstance<FogManager> FogManager::instance;
