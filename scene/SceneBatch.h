#pragma once
// The batch of static scene geometry of one level, reached through its instance pointer from
// construction to destruction. Batching comes with the model code.
#include "engine/core/InstanceHolder.h"

class SceneBatch : public InstanceHolder<SceneBatch> {};
