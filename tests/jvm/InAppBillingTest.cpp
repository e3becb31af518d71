// The billing bridge inside a JVM: the Java host's scripted pages walked through the bridge,
// messages from the host's billing thread, requests and their fields, and the bridge's local
// references.
#include "app/android/AndroidBillingBackend.h"
#include "app/android/InAppBillingBridge.h"
#include "app/game/GameStoreServices.h"
#include "game/characters/Player.h"
#include "game/quests/Inventory.h"
#include "online/GameIdSettings.h"
#include "platform/AndroidLog.h"
#include "store/IAPCatalogue.h"
#include "store/InAppPurchaseMgr.h"
#include "store/StoreHandOver.h"
#include "tests/support/TempDir.h"
#include "tests/support/jvm/JvmHarness.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

extern "C" {
JNIEXPORT void JNICALL Java_com_quorvel_android_KTPA_QuorvRVDN_iab_InAppBilling_nativeInit(JNIEnv*,
                                                                                           jclass,
                                                                                           jobject);
JNIEXPORT jobject JNICALL
Java_com_quorvel_android_KTPA_QuorvRVDN_iab_InAppBilling_nativeSendData(JNIEnv*, jclass, jobject);
}

namespace {

constexpr const char* BillingClass = "com/quorvel/android/KTPA/QuorvRVDN/iab/InAppBilling";

struct OnlineServices : GameStoreServices {
    bool IsInternetAvailable() override { return true; }
    void RestoreManagedItems() override {}
    void ShowToast(int32_t) override {}
    void PlayBuySound() override {}
    void SaveGame() override {}
};

class InAppBillingTest : public ::testing::Test {
protected:
    void SetUp() override {
        env = JvmHarness::Env();
        billing = JvmHarness::Class(BillingClass);
        ASSERT_NE(billing, nullptr);
        static bool registered = false;
        if (!registered) {
            JNINativeMethod send{
                const_cast<char*>("nativeSendData"),
                const_cast<char*>("(Landroid/os/Bundle;)Landroid/os/Bundle;"),
                reinterpret_cast<void*>(
                    &Java_com_quorvel_android_KTPA_QuorvRVDN_iab_InAppBilling_nativeSendData)};
            ASSERT_EQ(env->RegisterNatives(billing, &send, 1), 0);
            registered = true;
        }
        InAppBillingSetJavaVM(JvmHarness::Vm());
        Java_com_quorvel_android_KTPA_QuorvRVDN_iab_InAppBilling_nativeInit(env, billing, nullptr);
        ASSERT_TRUE(InAppBillingIsEnabled());
        StoreServices::Install(std::make_unique<OnlineServices>());
        // The platform's backend, as the game installs it.
        InAppPurchaseMgr::SetBackendFactory(
            [] { return std::make_unique<AndroidBillingBackend>(); });
        ResetBillingWalk();
        ClearRestoredTransactions();
        StoreHandOver::Get().Clear();
        CallStatic("clearPages", "()V");
        CallStatic("setAnswerCategories", "(Z)V", JNI_TRUE);
        JvmHarness::ResetCalls();
        AndroidLogClearCapture();
    }
    void TearDown() override {
        AwaitIdle();
        StoreServices::Install(nullptr);
        InAppPurchaseMgr::SetBackendFactory(nullptr);
        StoreHandOver::Get().Clear();
    }

    template <class... Args>
    jobject CallStatic(const char* name, const char* signature, Args... args) {
        jmethodID method = env->GetStaticMethodID(billing, name, signature);
        EXPECT_NE(method, nullptr) << name;
        if (!method) return nullptr;
        std::string sig = signature;
        jobject result = nullptr;
        if (sig.back() == 'V')
            env->CallStaticVoidMethod(billing, method, args...);
        else
            result = env->CallStaticObjectMethod(billing, method, args...);
        if (env->ExceptionCheck()) {
            env->ExceptionDescribe();
            ADD_FAILURE() << name;
        }
        return result;
    }
    void SetPage(const std::string& category, const std::string& items) {
        jstring c = env->NewStringUTF(category.c_str());
        jstring i = env->NewStringUTF(items.c_str());
        CallStatic("setPageText", "(Ljava/lang/String;Ljava/lang/String;)V", c, i);
        env->DeleteLocalRef(c);
        env->DeleteLocalRef(i);
    }
    void AwaitIdle() { CallStatic("awaitIdle", "()V"); }
    // A message handed to the library on the host's billing thread; the reply's value text.
    std::string Send(jobject message) {
        jobject reply = CallStatic("send", "(Landroid/os/Bundle;)Landroid/os/Bundle;", message);
        env->DeleteLocalRef(message);
        if (!reply) return "<no reply>";
        jclass bundle = env->GetObjectClass(reply);
        jmethodID getString =
            env->GetMethodID(bundle, "getString", "(Ljava/lang/String;)Ljava/lang/String;");
        jstring key = env->NewStringUTF("iab_value");
        auto value = static_cast<jstring>(env->CallObjectMethod(reply, getString, key));
        EXPECT_FALSE(env->ExceptionCheck());
        std::string text = "<none>";
        if (value) {
            const char* chars = env->GetStringUTFChars(value, nullptr);
            text = chars;
            env->ReleaseStringUTFChars(value, chars);
        }
        env->DeleteLocalRef(key);
        env->DeleteLocalRef(bundle);
        env->DeleteLocalRef(reply);
        return text;
    }
    jobject Message(int kind) { return CallStatic("message", "(I)Landroid/os/Bundle;", kind); }
    jobject PurchaseResultMessage(const char* product, int code, const char* notification) {
        jstring p = product ? env->NewStringUTF(product) : nullptr;
        jstring n = notification ? env->NewStringUTF(notification) : nullptr;
        jobject m =
            CallStatic("purchaseResult",
                       "(Ljava/lang/String;ILjava/lang/String;)Landroid/os/Bundle;", p, code, n);
        if (p) env->DeleteLocalRef(p);
        if (n) env->DeleteLocalRef(n);
        return m;
    }
    void PutInt(jobject bundle, const char* key, int value) {
        jclass cls = env->GetObjectClass(bundle);
        jmethodID putInt = env->GetMethodID(cls, "putInt", "(Ljava/lang/String;I)V");
        jstring k = env->NewStringUTF(key);
        env->CallVoidMethod(bundle, putInt, k, value);
        EXPECT_FALSE(env->ExceptionCheck());
        env->DeleteLocalRef(k);
        env->DeleteLocalRef(cls);
    }
    // The lists handed over once the walk's pages have all been handled.
    std::vector<ConsumableList> AwaitLists() {
        for (int i = 0; i < 100; ++i) {
            AwaitIdle();
            std::vector<ConsumableList> lists = StoreHandOver::Get().TakeItemLists();
            if (!lists.empty()) return lists;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return {};
    }

    JNIEnv* env = nullptr;
    jclass billing = nullptr;
};

} // namespace

TEST_F(InAppBillingTest, AWalkEndsInOneListAfterTheLastCategory) {
    SetPage("star", "6223|Star coins|desc|1000|0.99|USD");
    SetPage("coin", "6223|Coin coins||5|9|EUR\n6225|More||7|1.5|");
    SetPage("Overkill Pack", "6527|Overkill||1|19.99|USD");
    AndroidBillingBackend backend;
    backend.RequestItemList(nullptr, nullptr);
    std::vector<ConsumableList> lists = AwaitLists();
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(JvmHarness::CallCount("InAppBilling.requestCategory"), 10);
    EXPECT_EQ(JvmHarness::CallArgs("InAppBilling.requestCategory", 0), "star");
    EXPECT_EQ(JvmHarness::CallArgs("InAppBilling.requestCategory"), "Overkill Pack");
    ConsumableList& list = lists[0];
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list["6223"].title, "Star coins"); // "star" beats "coin"
    EXPECT_EQ(list["6223"].URL, "desc");
    EXPECT_EQ(list["6223"].basePrice, 0.99f);
    EXPECT_EQ(list["6223"].incCashAmount, 1000);
    EXPECT_EQ(list["6223"].currencyFormat, "%sUSD");
    EXPECT_EQ(list["6225"].currencyFormat, "%s");
    EXPECT_EQ(list["6527"].basePrice, 19.99f);
}

TEST_F(InAppBillingTest, OversizeValuesAreCutSafely) {
    const std::string longName(300, 'N'), longId(40, '7');
    const std::string accents = std::string(30, 'a') + "\xC3\xA9\xC3\xA9"; // cut inside a letter
    SetPage("star", longId + "|n||1|1|USD\n6223|" + longName + "|" + std::string(600, 'd') + "|" +
                        std::string(50, '9') + "|0.5|" + accents);
    AndroidBillingBackend backend;
    backend.RequestItemList(nullptr, nullptr);
    std::vector<ConsumableList> lists = AwaitLists();
    ASSERT_EQ(lists.size(), 1u);
    ASSERT_EQ(lists[0].size(), 1u);
    const ConsumableItem& item = lists[0]["6223"];
    EXPECT_EQ(item.title, std::string(255, 'N'));
    EXPECT_EQ(item.URL, std::string(255, 'd'));
    EXPECT_EQ(item.currencyFormat, "%s" + std::string(30, 'a'));
    EXPECT_TRUE(
        AndroidLogContains("InAppBilling", "item 0: the product id does not fit; item skipped"));
}

TEST_F(InAppBillingTest, GameIdMessagesAnswerByTheirIndex) {
    jobject withZero = Message(6);
    PutInt(withZero, "iab_index", 0);
    EXPECT_EQ(Send(withZero), GetConfiguredGameId());
    jobject withOne = Message(7);
    PutInt(withOne, "iab_index", 1);
    EXPECT_EQ(Send(withOne), "0");
    EXPECT_EQ(Send(Message(6)), "0");
    EXPECT_EQ(Send(Message(9)), "<none>");
}

TEST_F(InAppBillingTest, MessagesWithoutProductOrCategoryAreIgnored) {
    EXPECT_EQ(Send(PurchaseResultMessage(nullptr, 0, "n")), "<none>");
    EXPECT_TRUE(StoreHandOver::Get().TakeResults().empty());
    EXPECT_EQ(Send(Message(4)), "<none>");
    EXPECT_EQ(JvmHarness::CallCount("InAppBilling.getItemCount"), 0);
    EXPECT_EQ(JvmHarness::CallCount("InAppBilling.requestCategory"), 0);
}

TEST_F(InAppBillingTest, PurchaseRequestsCarryTheirNumberAsDigits) {
    BillingRequestPurchase("6223", 0, nullptr);
    EXPECT_EQ(JvmHarness::CallArgs("InAppBilling.requestPurchase"), "6223||null");
    BillingRequestPurchase("6225", 1234, "x");
    EXPECT_EQ(JvmHarness::CallArgs("InAppBilling.requestPurchase"), "6225|1234|x");
}

TEST_F(InAppBillingTest, ResultsAreDeliveredThenConfirmedOnce) {
    TempDir saves;
    IAPCatalogue catalogue(saves.Path());
    SetPage("star", "6229|Coins||100000|0.99|USD");
    catalogue.RefreshPrices();
    World world;
    Player player;
    world.SetPlayer(&player);
    Inventory* inventory = new Inventory(); // the world owns it
    // The walk's list is queued for the catalogue's poll.
    for (int i = 0; i < 100 && !catalogue.IsListApplied(); ++i) {
        AwaitIdle();
        catalogue.OnItemListReceived();
    }
    ASSERT_TRUE(catalogue.IsListApplied());

    Send(PurchaseResultMessage("6229", 0, "order-1"));
    Send(PurchaseResultMessage("6229", 1, "order-2"));
    Send(PurchaseResultMessage("6229", 2, "order-3"));
    Send(PurchaseResultMessage("6229", 3, "order-4"));
    EXPECT_EQ(JvmHarness::CallCount("InAppBilling.confirmPurchase"), 0); // not before delivery
    catalogue.OnItemListReceived();
    EXPECT_EQ(inventory->GetCoins(), 100000);
    EXPECT_EQ(JvmHarness::CallCount("InAppBilling.confirmPurchase"), 1);
    EXPECT_EQ(JvmHarness::CallArgs("InAppBilling.confirmPurchase"), "order-1");

    AddRestoredTransaction("6229");
    catalogue.BuyProduct(3, 0);
    catalogue.OnItemListReceived();
    EXPECT_EQ(JvmHarness::CallCount("InAppBilling.requestPurchase"), 0);
    EXPECT_EQ(inventory->GetCoins(), 200000);
    catalogue.BuyProduct(3, 0);
    EXPECT_EQ(JvmHarness::CallCount("InAppBilling.requestPurchase"), 1);
}

TEST_F(InAppBillingTest, LocalReferencesStayBoundedOverManyMessages) {
    testing::internal::CaptureStdout(); // where -Xcheck:jni warns
    std::thread host([] {
        JNIEnv* threadEnv = nullptr;
        ASSERT_EQ(
            JvmHarness::Vm()->AttachCurrentThread(reinterpret_cast<void**>(&threadEnv), nullptr),
            JNI_OK);
        jclass bundleClass = threadEnv->FindClass("android/os/Bundle");
        jmethodID construct = threadEnv->GetMethodID(bundleClass, "<init>", "()V");
        jmethodID putInt = threadEnv->GetMethodID(bundleClass, "putInt", "(Ljava/lang/String;I)V");
        jstring kind = threadEnv->NewStringUTF("iab_kind");
        jobject message = threadEnv->NewObject(bundleClass, construct);
        threadEnv->CallVoidMethod(message, putInt, kind, 6);
        ASSERT_FALSE(threadEnv->ExceptionCheck());
        for (int i = 0; i < 10000; ++i) {
            jobject reply = InAppBillingSendData(threadEnv, message);
            threadEnv->DeleteLocalRef(reply);
            BillingConfirmPurchase("n");
        }
        threadEnv->DeleteLocalRef(message);
        threadEnv->DeleteLocalRef(kind);
        threadEnv->DeleteLocalRef(bundleClass);
        JvmHarness::Vm()->DetachCurrentThread();
    });
    host.join();
    std::string err = testing::internal::GetCapturedStdout();
    EXPECT_EQ(err.find("local refs"), std::string::npos) << err.substr(0, 400);
    EXPECT_EQ(JvmHarness::CallCount("InAppBilling.confirmPurchase"), 10000);
}

TEST_F(InAppBillingTest, AFailedSetUpDisablesTheBridge) {
    jclass other = JvmHarness::Class("android/os/Bundle");
    Java_com_quorvel_android_KTPA_QuorvRVDN_iab_InAppBilling_nativeInit(env, other, nullptr);
    EXPECT_FALSE(InAppBillingIsEnabled());
    EXPECT_TRUE(AndroidLogContains("InAppBilling", "nativeInit: the billing methods or the bundle "
                                                   "class are missing; billing is disabled"));
    BillingRequestCategory("star");
    EXPECT_EQ(JvmHarness::CallCount("InAppBilling.requestCategory"), 0);
    EXPECT_EQ(InAppBillingSendData(env, nullptr), nullptr);
    env->DeleteGlobalRef(other);
}
