#include "audio/SonraEngine.h"

void SonraEngine::SuspendOutput() {
    if (output) output->Suspend();
}

void SonraEngine::ResumeOutput() {
    if (output) output->Resume();
}
