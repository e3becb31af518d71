/*
 * Defines the single lazy holder behind the static access functions of the collision geometry
 * cache.
 */
#include "scene/CollisionGeometryCache.h"

LazyInstance<CollisionGeometryCache> CollisionGeometryCache::instance;
