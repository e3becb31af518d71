#pragma once
// Kept while world/ still includes the collection from here.
#include "game/characters/actor/ActorStateCollection.h"
