/*
 * Defines the single lazy holder behind the static access functions of the model manager.
 */
#include "scene/ModelManager.h"

LazyInstance<ModelManager> ModelManager::instance;
