/*
 * Defines the one static holder behind the pool's static accessors.
 */
#include "fx/ModelInstancePool.h"

LazyInstance<ModelInstancePool> ModelInstancePool::instance;
