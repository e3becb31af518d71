#pragma once
// The JVM of the glue's tests: created once per test process (with -Xcheck:jni) on the class
// path its program was built with, and the calls that read and steer the host stand-ins'
// recorder (tarnwick.host.HostCalls).
#include <jni.h>

#include <string>

class JvmHarness {
public:
    static JavaVM* Vm();
    // The environment of the thread that created the VM.
    static JNIEnv* Env();
    // A global reference to the class, or null (with the exception cleared) when it is missing.
    static jclass Class(const char* name);
    // Calls a static void method without arguments of the class (a global reference); false
    // when the method is missing or threw (the exception cleared).
    static bool CallStaticVoid(jclass cls, const char* method);

    // The recorder of host calls: names are "Class.method", as the stand-ins record them.
    static void ResetCalls();
    static int CallCount(const char* name);
    // The index-th call's arguments joined by '|' (index -1: the last); "<none>" when missing.
    static std::string CallArgs(const char* name, int index = -1);
    static std::string CallThread(const char* name, int index = -1);
    static void SetText(const char* name, const char* value);
    static void SetInt(const char* name, int value);
    static void SetFloat(const char* name, float value);
    static void SetBoolean(const char* name, bool value);
};
