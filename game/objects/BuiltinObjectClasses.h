#pragma once
// The game's level object classes, by type name, for the World's factory: registered once at
// start-up, before the first level loads.
#include <cstddef>

constexpr size_t BuiltinObjectClassCount = 73;

// Fills the empty object class table; nothing when it holds classes already.
void RegisterBuiltinObjectClasses();
