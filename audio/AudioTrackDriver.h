#pragma once
// The AudioTrack output driver's process-wide Java VM: the load hook hands it over before the
// engine creates the driver, whose writer thread attaches itself to it.
#include <jni.h>

// Logs the VM under "SONRA" and stores it.
void SetAudioJavaVM(JavaVM* vm);
// The VM handed over, or null before the load hook ran.
JavaVM* GetAudioJavaVM();
