#pragma once
// The readable description makesnx compiles into a native music file: the coding, tones as
// segments with their cues, playlists of groups of entries, rules and states with their
// transitions, each state listing one transition per target state in target order.
#include "tools/lib/SnxWriter.h"

#include <json/json.h>

// Throws std::runtime_error naming the place of a problem.
SnxDescription ReadSnxDescription(const Json::Value& source);
