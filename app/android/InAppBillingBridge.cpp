/*
 * Carries billing traffic between the game and the host's Java billing class, with bundles of
 * keyed values as messages. InAppBillingInit resolves the classes and method ids into one locked
 * state, and billing stays disabled unless all of them are found. Outgoing calls take a copy of
 * that state and the calling thread's environment through Ready, then send a request bundle or ask
 * about items by index. Incoming messages enter at InAppBillingSendData, which picks a handler by
 * the message's kind and answers with a new bundle. The game reaches the outgoing half through the
 * BillingHost interface, which can be replaced.
 */
#include "app/android/InAppBillingBridge.h"

#include "app/android/AndroidBillingBackend.h"
#include "app/android/Jni.h"
#include "app/android/JniThreadEnv.h"
#include "online/GameIdSettings.h"
#include "platform/AndroidLog.h"
#include "store/BillingTextTable.h"

#include <algorithm>
#include <atomic>
#include <initializer_list>
#include <mutex>
#include <optional>

namespace {

constexpr const char* LogTag = "InAppBilling";
// Local references one bridge operation makes at most between frames.
constexpr jint LocalFrameSize = 16;
// Stands for an absent key or a failed read in GetInt, so a stored value of -1 looks the same to
// the caller.
constexpr int32_t Missing = -1;
// Both sizes count a terminating zero, so a notification keeps at most 31 bytes and a product id
// at most 255.
constexpr size_t NotificationBytes = 32;
constexpr size_t MessageTextBytes = 256;
constexpr const char* NoGameId = "0";

// Written by the load hook, read by whichever thread sends a request later.
std::atomic<JavaVM*> javaVm{nullptr};
// One per thread, because a JNIEnv is valid just on the thread it belongs to.
thread_local JniThreadEnv current{javaVm};

// The values index BridgeState::methods and the rows of the names table in InAppBillingInit, so
// the order must be the same in both.
enum StaticMethod { ItemCount, ItemField, ItemId, Request, State, StaticMethodCount };

// The classes and objects are global references, which stay valid across threads and native calls.
// A copy of this struct shares them and owns nothing; Replace and InAppBillingInit create and
// delete them under stateLock.
struct BridgeState {
    bool enabled = false;
    jclass billing = nullptr;
    jmethodID methods[StaticMethodCount] = {};
    jobject context = nullptr;
    jobject object = nullptr;
    jclass bundle = nullptr;
    jmethodID construct = nullptr, putString = nullptr, getByteArray = nullptr, getInt = nullptr,
              putInt = nullptr, containsKey = nullptr, clear = nullptr;
};

std::mutex stateLock;
BridgeState state;

// Copies the state so that Java is called without the lock. The mutex is not recursive: a Java
// method that called back into InAppBillingSendData on the same thread would otherwise block on it
// forever.
BridgeState Snapshot() {
    std::lock_guard<std::mutex> hold(stateLock);
    return state;
}

// A frame of local references, popped on every path out of the operation.
class LocalFrame {
public:
    // PushLocalFrame answers 0 on success. On failure there is no frame of ours, and popping would
    // take the caller's frame away.
    explicit LocalFrame(JNIEnv* env) : env(env), pushed(env->PushLocalFrame(LocalFrameSize) == 0) {}
    ~LocalFrame() {
        if (pushed) env->PopLocalFrame(nullptr);
    }
    // Pops the frame keeping one reference, which becomes a local of the outer frame.
    jobject Keep(jobject ref) {
        if (!pushed) return ref;
        // Cleared first so that the destructor does not pop a second frame.
        pushed = false;
        return env->PopLocalFrame(ref);
    }
    bool Pushed() const { return pushed; }
    LocalFrame(const LocalFrame&) = delete;
    LocalFrame& operator=(const LocalFrame&) = delete;

private:
    JNIEnv* env;
    bool pushed;
};

// A bundle key, spelled from the text table for one call.
class Key {
public:
    Key(JNIEnv* env, BillingText id) : text(BillingTextString(id)), java(env, text.c_str()) {}
    jstring Get() const { return java.Get(); }

private:
    // Must be declared before java, since members are built in declaration order and java is made
    // from these characters.
    std::string text;
    JniLocalString java;
};

jmethodID Method(JNIEnv* env, jclass cls, BillingText name, BillingText signature, bool isStatic) {
    std::string methodName = BillingTextString(name),
                methodSignature = BillingTextString(signature);
    jmethodID id = isStatic
                       ? env->GetStaticMethodID(cls, methodName.c_str(), methodSignature.c_str())
                       : env->GetMethodID(cls, methodName.c_str(), methodSignature.c_str());
    // A failed lookup leaves a Java exception pending, which would make the next JNI call illegal;
    // it is cleared and reported as a null id.
    if (JniClearException(env, "InAppBilling method lookup")) return nullptr;
    return id;
}

// A new global reference in the slot and the old one deleted; the same object keeps the
// reference other threads may be calling through.
void Replace(JNIEnv* env, jobject& slot, jobject with) {
    if (slot && with && env->IsSameObject(slot, with)) return;
    jobject old = slot;
    slot = with ? env->NewGlobalRef(with) : nullptr;
    if (old) env->DeleteGlobalRef(old);
}

// Returns a local reference to an empty bundle, or null when it cannot be built. An exception from
// the clear call is dropped and the bundle is still used.
jobject NewBundle(JNIEnv* env, const BridgeState& s) {
    jobject bundle = env->NewObject(s.bundle, s.construct);
    if (JniClearException(env, "InAppBilling bundle") || !bundle) return nullptr;
    env->CallVoidMethod(bundle, s.clear);
    JniClearException(env, "InAppBilling bundle clear");
    return bundle;
}

// A failed put is cleared and not reported, so the bundle goes on without that entry.
void PutInt(JNIEnv* env, const BridgeState& s, jobject bundle, BillingText key, int32_t value) {
    Key name(env, key);
    env->CallVoidMethod(bundle, s.putInt, name.Get(), value);
    JniClearException(env, "InAppBilling putInt");
}

void PutText(JNIEnv* env, const BridgeState& s, jobject bundle, BillingText key, const char* text) {
    Key name(env, key);
    JniLocalString value(env, text);
    env->CallVoidMethod(bundle, s.putString, name.Get(), value.Get());
    JniClearException(env, "InAppBilling putString");
}

int32_t GetInt(JNIEnv* env, const BridgeState& s, jobject bundle, BillingText key) {
    Key name(env, key);
    jboolean has = env->CallBooleanMethod(bundle, s.containsKey, name.Get());
    // Asking for the key first tells an absent entry apart from a stored 0.
    if (JniClearException(env, "InAppBilling containsKey") || !has) return Missing;
    jint value = env->CallIntMethod(bundle, s.getInt, name.Get());
    return JniClearException(env, "InAppBilling getInt") ? Missing : value;
}

// Gives a local reference that the surrounding frame releases, or null after an exception.
// CopyArray turns null into no value, so callers can chain the two.
jbyteArray GetBytes(JNIEnv* env, const BridgeState& s, jobject bundle, BillingText key) {
    Key name(env, key);
    auto bytes = static_cast<jbyteArray>(env->CallObjectMethod(bundle, s.getByteArray, name.Get()));
    return JniClearException(env, "InAppBilling getByteArray") ? nullptr : bytes;
}

// The array's bytes cut to fit a buffer of size bytes; nothing for a null array.
std::optional<HostText> CopyArray(JNIEnv* env, jbyteArray array, size_t size) {
    if (!array) return std::nullopt;
    jsize length = env->GetArrayLength(array);
    // One byte past the room shows whether the cut falls inside a character.
    size_t wanted = std::min(static_cast<size_t>(length), size);
    std::string bytes(wanted, '\0');
    if (wanted)
        env->GetByteArrayRegion(array, 0, static_cast<jsize>(wanted),
                                reinterpret_cast<jbyte*>(bytes.data()));
    HostText text = CutToBuffer(bytes.data(), bytes.size(), size);
    // Matters for a size of 0, where CutToBuffer reports no cut although bytes of a non-empty
    // array were dropped.
    text.cut = text.cut || static_cast<size_t>(length) > wanted;
    return text;
}

// Sends a request built by fill; gives the reply to read (within the caller's frame).
template <class Fill>
jobject SendRequest(JNIEnv* env, const BridgeState& s, int32_t kind, Fill fill) {
    jobject request = NewBundle(env, s);
    if (!request) return nullptr;
    // The kind goes in before fill runs, so fill adds just the entries that belong to this
    // request.
    PutInt(env, s, request, BillingText::KindKey, kind);
    fill(request);
    // The reply is a local reference, so it must be read before the caller's frame is popped.
    jobject reply = env->CallStaticObjectMethod(s.billing, s.methods[Request], request);
    return JniClearException(env, "InAppBilling request") ? nullptr : reply;
}

// The environment and state of a bridge operation; null when disabled.
JNIEnv* Ready(BridgeState& s) {
    s = Snapshot();
    if (!s.enabled) return nullptr;
    return current.Acquire();
}

// Asks Java for the item count, then runs call for each index and collects the values in item
// order. An item without a value still adds an empty text, so positions keep matching indexes:
// with three items and no value for the second, the result is first, empty, third. Disabled
// billing, a failed count and a count of zero all give an empty list.
template <class Call>
std::vector<HostText> PerItem(Call call) {
    BridgeState s;
    JNIEnv* env = Ready(s);
    std::vector<HostText> values;
    if (!env) return values;
    jint count = env->CallStaticIntMethod(s.billing, s.methods[ItemCount]);
    if (JniClearException(env, "InAppBilling item count")) return values;
    for (jint index = 0; index < count; ++index) {
        // A frame per item releases its references at the end of the pass; with one frame around
        // the loop they would pile up with the number of items.
        LocalFrame frame(env);
        // Without a frame the loop stops, and the list holds just the items read so far.
        if (!frame.Pushed()) break;
        values.push_back(call(env, s, index).value_or(HostText{}));
    }
    return values;
}

// Borrows its text: the characters must stay alive until SendOwnRequest returns.
struct TextField {
    BillingText key;
    const char* text;
};

// A request of texts whose reply is not used, in a frame of its own.
void SendOwnRequest(int32_t kind, std::initializer_list<TextField> fields) {
    BridgeState s;
    JNIEnv* env = Ready(s);
    if (!env) return;
    LocalFrame frame(env);
    SendRequest(env, s, kind, [&](jobject request) {
        for (const TextField& field : fields) PutText(env, s, request, field.key, field.text);
    });
}

// The default BillingHost. It has no state of its own and forwards to the Billing functions below,
// which do the Java work.
class BridgeHost : public BillingHost {
public:
    void RequestCategory(const char* category) override { BillingRequestCategory(category); }
    int32_t GetItemCount() override { return BillingGetItemCount(); }
    std::vector<HostText> GetItemField(const char* field, size_t size) override {
        return BillingGetItemField(field, size);
    }
    std::vector<HostText> GetItemIds(size_t size) override { return BillingGetItemIds(size); }
    std::vector<HostText> QueryItemField(const char* field, size_t size) override {
        return BillingQueryItemField(field, size);
    }
    void RequestPurchase(const char* productId, uint64_t number, const char* extra) override {
        BillingRequestPurchase(productId, number, extra);
    }
    void ConfirmPurchase(const char* notification) override {
        BillingConfirmPurchase(notification);
    }
};

BridgeHost bridgeHost;
// Null means that bridgeHost serves the calls. An installed host stays owned by whoever set it and
// must outlive its use.
std::atomic<BillingHost*> installedHost{nullptr};

void OnPurchaseMessage(JNIEnv* env, const BridgeState& s, jobject message) {
    std::optional<HostText> product =
        CopyArray(env, GetBytes(env, s, message, BillingText::ProductKey), MessageTextBytes);
    if (!product) return;
    // A cut product id is dropped, because the shortened text would no longer name the purchased
    // product.
    if (product->cut) {
        __android_log_print(ANDROID_LOG_WARN, LogTag, "purchase result: product id too long");
        return;
    }
    // A message without this value passes -1 on as its code.
    int32_t code = GetInt(env, s, message, BillingText::ValueKey);
    std::optional<HostText> notification =
        CopyArray(env, GetBytes(env, s, message, BillingText::NotificationKey), NotificationBytes);
    // Unlike the product id, a cut notification is still passed on, with a warning. A missing one
    // becomes an empty text.
    if (notification && notification->cut)
        __android_log_print(ANDROID_LOG_WARN, LogTag, "purchase result: notification cut");
    OnHostPurchaseResult(product->text, code, notification ? notification->text : "");
}

void OnPageMessage(JNIEnv* env, const BridgeState& s, jobject message) {
    // The category serves just as a sign that the message is a valid page message; its bytes are
    // not read. The number of items is then asked from Java, not taken from the message.
    jbyteArray category = GetBytes(env, s, message, BillingText::CategoryKey);
    if (!category) return;
    env->DeleteLocalRef(category);
    jint count = env->CallStaticIntMethod(s.billing, s.methods[ItemCount]);
    if (JniClearException(env, "InAppBilling item count")) return;
    OnHostItemPage(count);
}

} // namespace

BillingHost& GetBillingHost() {
    BillingHost* host = installedHost.load();
    return host ? *host : bridgeHost;
}

void SetBillingHost(BillingHost* host) {
    installedHost.store(host);
}

// Cuts UTF-8 text to size - 1 bytes, leaving room for a terminating zero, and marks the result
// when something was dropped. For size 4 and the bytes 61 62 C3 A9, the room is 3; the byte at 3
// is a continuation byte, so keep steps back to 2 and the text is "ab", marked as cut. A size of 0
// gives an empty, unmarked text.
HostText CutToBuffer(const char* bytes, size_t length, size_t size) {
    HostText out;
    if (size == 0) return out;
    size_t room = size - 1;
    if (length <= room) {
        out.text.assign(bytes, length);
        return out;
    }
    size_t keep = room;
    // Step back over continuation bytes so that no character is split.
    while (keep > 0 && (static_cast<unsigned char>(bytes[keep]) & 0xC0) == 0x80) --keep;
    out.text.assign(bytes, keep);
    out.cut = true;
    return out;
}

// Puts each lowest digit in front of the earlier ones: 305 grows as "5", "05", "305". The loop
// does not run for 0, which gives an empty text.
std::string BillingNumberText(uint64_t number) {
    std::string digits;
    for (; number != 0; number /= 10) digits.insert(digits.begin(), char('0' + number % 10));
    return digits;
}

void InAppBillingSetJavaVM(JavaVM* vm) {
    javaVm.store(vm);
    __android_log_print(ANDROID_LOG_DEBUG, "InAppBilling", "InAppBillingSetJavaVM: %p",
                        static_cast<void*>(vm));
}

JavaVM* InAppBillingGetJavaVM() {
    return javaVm.load();
}

// Resolves everything billing needs and may be called again later. The lock is held throughout, so
// a Snapshot sees the state from before or after the call and no half-filled one.
void InAppBillingInit(JNIEnv* env, jclass billingClass, jobject context) {
    if (!env) return;
    std::lock_guard<std::mutex> hold(stateLock);
    // Replace takes a reference to a jobject, which a jclass field cannot bind to, so the class
    // passes through a local and is cast back.
    jobject billing = state.billing;
    Replace(env, billing, billingClass);
    state.billing = static_cast<jclass>(billing);
    Replace(env, state.context, context);
    state.enabled = false;
    bool found = state.billing != nullptr;
    // Rows follow the StaticMethod order, with the name first and the signature second.
    const BillingText names[StaticMethodCount][2] = {
        {BillingText::ItemCountName, BillingText::ItemCountSig},
        {BillingText::ItemFieldName, BillingText::ItemFieldSig},
        {BillingText::ItemIdName, BillingText::ItemIdSig},
        {BillingText::RequestName, BillingText::RequestSig},
        {BillingText::StateName, BillingText::StateSig},
    };
    // Stops at the first missing method. The bundle class is then not looked up, and the reference
    // to an earlier one is released below.
    for (int i = 0; found && i < StaticMethodCount; ++i)
        found = (state.methods[i] = Method(env, state.billing, names[i][0], names[i][1], true));
    jclass bundleClass =
        found ? JniFindClassGlobal(env, BillingTextString(BillingText::BundleClass).c_str())
              : nullptr;
    // When the lookup finds the same class again, the new global reference is deleted and the old
    // one kept, so copies of the state taken earlier still hold a valid class.
    if (state.bundle && bundleClass && env->IsSameObject(state.bundle, bundleClass)) {
        env->DeleteGlobalRef(bundleClass);
        bundleClass = state.bundle;
    } else {
        if (state.bundle) env->DeleteGlobalRef(state.bundle);
        state.bundle = bundleClass;
    }
    if (bundleClass) {
        // Method ids belong to the class they were looked up in, so all seven are fetched again
        // whenever a bundle class is present.
        jclass b = bundleClass;
        state.construct =
            Method(env, b, BillingText::ConstructorName, BillingText::ConstructorSig, false);
        state.putString =
            Method(env, b, BillingText::PutStringName, BillingText::PutStringSig, false);
        state.getByteArray =
            Method(env, b, BillingText::GetByteArrayName, BillingText::GetByteArraySig, false);
        state.getInt = Method(env, b, BillingText::GetIntName, BillingText::GetIntSig, false);
        state.putInt = Method(env, b, BillingText::PutIntName, BillingText::PutIntSig, false);
        state.containsKey =
            Method(env, b, BillingText::ContainsKeyName, BillingText::ContainsKeySig, false);
        state.clear = Method(env, b, BillingText::ClearName, BillingText::ClearSig, false);
        found = state.construct && state.putString && state.getByteArray && state.getInt &&
                state.putInt && state.containsKey && state.clear;
    } else {
        found = false;
    }
    // One missing class or id turns the whole bridge off, so code that has checked enabled can use
    // the ids without testing each one.
    state.enabled = found;
    if (!found)
        __android_log_print(ANDROID_LOG_ERROR, LogTag,
                            "nativeInit: the billing methods or the bundle class are missing; "
                            "billing is disabled");
}

void InAppBillingSetContext(JNIEnv* env, jobject context) {
    if (!env) return;
    std::lock_guard<std::mutex> hold(stateLock);
    // A null context releases the stored reference and leaves the slot empty.
    Replace(env, state.context, context);
}

void InAppBillingSetObject(JNIEnv* env, jobject billing) {
    if (!env) return;
    std::lock_guard<std::mutex> hold(stateLock);
    Replace(env, state.object, billing);
}

bool InAppBillingIsEnabled() {
    return Snapshot().enabled;
}

// Handles one message from Java on the calling thread and returns the reply bundle. Null is
// returned when billing is disabled or no bundle can be made; a null message or an unknown kind
// still gets an empty bundle.
jobject InAppBillingSendData(JNIEnv* env, jobject message) {
    BridgeState s = Snapshot();
    if (!env || !s.enabled) return nullptr;
    LocalFrame frame(env);
    if (!frame.Pushed()) return nullptr;
    jobject reply = NewBundle(env, s);
    if (!reply) return nullptr;
    int32_t kind = message ? GetInt(env, s, message, BillingText::KindKey) : Missing;
    switch (kind) {
    case MessagePurchaseResult:
        OnPurchaseMessage(env, s, message);
        break;
    case MessageItemPage:
        OnPageMessage(env, s, message);
        break;
    case MessageGameId:
    case MessageGameIdAgain: {
        int32_t index = GetInt(env, s, message, BillingText::IndexKey);
        // Just index 0 is given the configured game id. Another index, or a message without one
        // (-1), is answered with "0".
        std::string gameId = index == 0 ? GetConfiguredGameId() : NoGameId;
        PutText(env, s, reply, BillingText::ValueKey, gameId.c_str());
        break;
    }
    default:
        break;
    }
    // The reply was made inside the frame and would be released with it, so it is carried out to
    // the caller's frame while the other references go.
    return frame.Keep(reply);
}

void BillingRequestCategory(const char* category) {
    SendOwnRequest(RequestCategoryKind, {{BillingText::CategoryKey, category}});
}

void BillingRequestPurchase(const char* productId, uint64_t number, const char* extra) {
    // Kept in a local because the field list stores just a pointer to its characters, which must
    // last until the request is sent.
    std::string digits = BillingNumberText(number);
    SendOwnRequest(RequestPurchaseKind, {{BillingText::NumberKey, digits.c_str()},
                                         {BillingText::ExtraKey, extra},
                                         {BillingText::ProductKey, productId}});
}

void BillingConfirmPurchase(const char* notification) {
    SendOwnRequest(RequestConfirmKind, {{BillingText::NotificationKey, notification}});
}

// Answers 0 when billing is disabled or the call fails, which a caller cannot tell from an empty
// item list.
int32_t BillingGetItemCount() {
    BridgeState s;
    JNIEnv* env = Ready(s);
    if (!env) return 0;
    jint count = env->CallStaticIntMethod(s.billing, s.methods[ItemCount]);
    return JniClearException(env, "InAppBilling item count") ? 0 : count;
}

std::vector<HostText> BillingGetItemField(const char* field, size_t size) {
    return PerItem([&](JNIEnv* env, const BridgeState& s, jint index) {
        JniLocalString name(env, field);
        auto bytes = static_cast<jbyteArray>(
            env->CallStaticObjectMethod(s.billing, s.methods[ItemField], name.Get(), index));
        // After an exception the result is unusable; as null it becomes an empty text for this
        // item and the remaining items are still read.
        if (JniClearException(env, "InAppBilling item field")) bytes = nullptr;
        return CopyArray(env, bytes, size);
    });
}

std::vector<HostText> BillingGetItemIds(size_t size) {
    return PerItem([&](JNIEnv* env, const BridgeState& s, jint index) {
        auto bytes = static_cast<jbyteArray>(
            env->CallStaticObjectMethod(s.billing, s.methods[ItemId], index));
        if (JniClearException(env, "InAppBilling item id")) bytes = nullptr;
        return CopyArray(env, bytes, size);
    });
}

// Gets a field through the general request method, with the index and field name in a bundle,
// where BillingGetItemField calls a dedicated static method. Each item costs one request and one
// reply.
std::vector<HostText> BillingQueryItemField(const char* field, size_t size) {
    return PerItem([&](JNIEnv* env, const BridgeState& s, jint index) {
        jobject reply = SendRequest(env, s, RequestItemFieldKind, [&](jobject request) {
            PutInt(env, s, request, BillingText::IndexKey, index);
            PutText(env, s, request, BillingText::FieldKey, field);
        });
        // A failed request counts as no value, which PerItem stores as an empty text in the item's
        // place.
        return reply ? CopyArray(env, GetBytes(env, s, reply, BillingText::ValueKey), size)
                     : std::nullopt;
    });
}
