#include "tests/support/KillAtWriteStage.h"

#include <csignal>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Set in the child only, before its write begins.
WholeFileWriter::Stage killStage = WholeFileWriter::Stage::Opened;
int occurrencesLeft = 0;

void KillHere(WholeFileWriter::Stage stage, const char*) {
    if (stage == killStage && --occurrencesLeft == 0) raise(SIGKILL);
}

// The child's exit status when the write ended without reaching the stage.
constexpr int NotReached = 3;

} // namespace

bool KillAtWriteStage(WholeFileWriter::Stage stage, int occurrence,
                      const std::function<void()>& write, std::string* why) {
    const pid_t child = fork();
    if (child < 0) {
        if (why) *why = "fork failed";
        return false;
    }
    if (child == 0) {
        killStage = stage;
        occurrencesLeft = occurrence;
        WholeFileWriter::SetStageHook(KillHere);
        write();
        _exit(NotReached);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child) {
        if (why) *why = "the child was lost";
        return false;
    }
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return true;
    if (why)
        *why = WIFEXITED(status) && WEXITSTATUS(status) == NotReached
                   ? "the write never reached the stage"
                   : "the child ended otherwise (status " + std::to_string(status) + ")";
    return false;
}
