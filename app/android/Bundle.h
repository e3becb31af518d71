#pragma once
// Wrappers of the platform's key-value bundle ("android/os/Bundle") for native code that builds
// and reads the bundles of the push-notification host. Each runs on the calling thread's
// environment (BridgeGetEnv) and does nothing, or answers the missing-value result, when the
// class, the method or the environment is missing. Bundles are local references of the calling
// thread; BundleRelease drops one.
#include <jni.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Resolves the class and its methods once; a missing class leaves them unset for a later try.
void BundleInit();
jobject BundleNew();
void BundleRelease(jobject bundle);
void BundleClear(jobject bundle);
void BundlePutString(const char* key, const char* value, jobject bundle);
// The value's characters; "" when the key is missing.
std::string BundleGetString(const char* key, jobject bundle);
void BundlePutInt(const char* key, int32_t value, jobject bundle);
// The value, or -1 when the bundle lacks the key.
int32_t BundleGetInt(const char* key, jobject bundle);
void BundlePutLong(const char* key, int64_t value, jobject bundle);
int64_t BundleGetLong(const char* key, jobject bundle);
bool BundleContainsKey(const char* key, jobject bundle);
void BundlePutByteArray(const char* key, const uint8_t* bytes, size_t size, jobject bundle);
// Copies the bytes into out; false when the bundle holds no array under the key.
bool BundleGetByteArray(const char* key, jobject bundle, std::vector<uint8_t>* out);
