#pragma once
// Small JNI helpers of the glue and the host bridges: texts from Java are copied and released
// at once, Java strings made here are released when they go out of scope, and an exception a
// host method raised is logged and cleared before the next JNI call.
#include <jni.h>

#include <cstddef>
#include <string>

// The characters of a Java string ("" for null), with the JNI characters and, when owned, the
// local reference released.
std::string JniCopyString(JNIEnv* env, jstring text, bool deleteLocalRef = true);
// Copies at most size - 1 bytes of a Java string into dst, cut on a character boundary and
// zero-terminated; returns false (dst untouched) for a null string.
bool JniCopyBounded(JNIEnv* env, jstring text, char* dst, size_t size, bool deleteLocalRef = true);
// Copies at most size - 1 bytes of text into dst, cut on a character boundary.
void CopyBounded(char* dst, size_t size, const char* text);
// Logs (tag "GAME", error priority) and clears a pending exception; true when there was one.
bool JniClearException(JNIEnv* env, const char* where);
// A global reference to the named class, or null with the failure cleared and logged.
jclass JniFindClassGlobal(JNIEnv* env, const char* name);
// A static method id, or null with the failure cleared and logged.
jmethodID JniStaticMethod(JNIEnv* env, jclass cls, const char* name, const char* signature);

// A Java string made from a C string for one call; null for a null text.
class JniLocalString {
public:
    JniLocalString(JNIEnv* env, const char* text);
    ~JniLocalString();
    JniLocalString(const JniLocalString&) = delete;
    JniLocalString& operator=(const JniLocalString&) = delete;
    jstring Get() const { return ref; }

private:
    JNIEnv* env;
    jstring ref;
};
