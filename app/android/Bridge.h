#pragma once
// The native side of the host's storage utility and the environment of the push and bundle
// bridges: the Java VM, one JNI environment per native thread (attached on first use), and the
// SD folder, save folder and browser user agent that the host's utility classes report.
#include <jni.h>

#include <string>

// Stores the VM, resolves the host's utility classes on the calling thread and hands the VM on
// to the billing bridge; ends the process when that thread has no environment.
void BridgeSetJavaVM(JavaVM* vm);
// The calling thread's environment, attaching the thread when needed; null without a VM or
// when the attach fails.
JNIEnv* BridgeGetEnv();
// A new local Java string on the calling thread's environment; null without one.
jstring BridgeNewString(const char* text);

// The SD folder the host's preferences name, else the SD game folder setting; cached.
std::string BridgeGetSDFolder();
// The host's save folder, else the data folder setting; cached.
std::string BridgeGetSaveFolder();
// The host's browser user agent, asked each time; "" when the host cannot be reached.
std::string BridgeGetUserAgent();
void BridgeReplaceChar(char* text, char from, char to);

// Forgets the cached folders, so that the next query asks the host again (tests).
void BridgeForgetFolders();
