#pragma once
// The native side of the host's billing class. Native to host: static methods of the class (the
// item count, an item's field, an item's id, a request bundle answered by a reply bundle).
// Host to native: message bundles of kinds 2 (purchase result), 4 (item page ready) and 6 and 7
// (the game id). The method, class and key names come from the billing text table. Every
// operation runs on the calling thread's own environment and frees the local references it
// makes; a bridge whose set-up failed does nothing and answers empty replies.
#include "app/android/BillingHost.h"

#include <jni.h>

#include <cstdint>
#include <string>
#include <vector>

// Request kinds (native to host) and message kinds (host to native).
enum BillingKind : int32_t {
    RequestCategoryKind = 1,
    RequestPurchaseKind = 2,
    RequestTestKind = 3,
    RequestStatusKind = 4,
    RequestItemFieldKind = 5,
    RequestConfirmKind = 6,
    MessagePurchaseResult = 2,
    MessageItemPage = 4,
    MessageGameId = 6,
    MessageGameIdAgain = 7,
};

void InAppBillingSetJavaVM(JavaVM* vm);
// The VM handed over, or null before the load hook ran.
JavaVM* InAppBillingGetJavaVM();

// The bodies of the class's four native methods.
void InAppBillingInit(JNIEnv* env, jclass billingClass, jobject context);
void InAppBillingSetContext(JNIEnv* env, jobject context);
void InAppBillingSetObject(JNIEnv* env, jobject billing);
// A new reply bundle (null when the bridge is disabled).
jobject InAppBillingSendData(JNIEnv* env, jobject message);
// Whether nativeInit found the class's methods and the bundle class.
bool InAppBillingIsEnabled();

void BillingRequestCategory(const char* category);
// The number goes as decimal digits, empty for 0; a null extra puts the key with no text.
void BillingRequestPurchase(const char* productId, uint64_t number, const char* extra);
void BillingConfirmPurchase(const char* notification);
int32_t BillingGetItemCount();
// One value per item index, each copied into a buffer of size bytes (see HostText).
std::vector<HostText> BillingGetItemField(const char* field, size_t size);
std::vector<HostText> BillingGetItemIds(size_t size);
std::vector<HostText> BillingQueryItemField(const char* field, size_t size);
// The decimal text of a purchase request's number: most significant digit first, "" for 0.
std::string BillingNumberText(uint64_t number);
// The bytes cut to fit size - 1 on a character boundary.
HostText CutToBuffer(const char* bytes, size_t length, size_t size);
