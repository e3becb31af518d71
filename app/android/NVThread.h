#pragma once
// Attachment of native threads to the Java VM: one JNI environment per thread, attached on its
// first use; threads started here stay attached for their whole life. Messages go to the log at
// debug priority under "NVThread". A thread this layer attached is detached when it ends.
#include <jni.h>
#include <pthread.h>
#include <time.h>

void NVThreadSetJavaVM(JavaVM* vm);
// The calling thread's environment, attaching the thread when needed; null without a VM or when
// the attach fails.
JNIEnv* NVThreadGetEnv();
// Starts a POSIX thread that is attached to the VM while the routine runs; -1 for a null
// routine, else pthread_create's result.
int NVThreadCreate(pthread_t* thread, const pthread_attr_t* attributes, void* (*routine)(void*),
                   void* argument);
// Sleeps for the requested time, once more for the remainder when interrupted; remaining (when
// given) gets the remainder an interrupted sleep reported, else the requested time. Returns 1.
int NVThreadSleep(const timespec* requested, timespec* remaining);
int NVThreadSleepMs(unsigned milliseconds);
