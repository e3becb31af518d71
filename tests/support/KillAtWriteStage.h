#pragma once
// Runs a write in a child process that kills itself (SIGKILL) when a WholeFileWriter reaches a
// stage for the given time, as a device kills a game: no destructor, no flush. The parent
// then finds on the disk what such a kill leaves.
#include "engine/core/WholeFileWriter.h"

#include <functional>
#include <string>

// True when the child died at the stage; false (with a test failure's reason in why) when it
// ended otherwise, e.g. because the write never reached that stage.
bool KillAtWriteStage(WholeFileWriter::Stage stage, int occurrence,
                      const std::function<void()>& write, std::string* why = nullptr);
