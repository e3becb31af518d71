#include "render/effects/TextureManager.h"

LazyInstance<TextureManager> TextureManager::instance;
