#include "app/android/Bundle.h"
#include "app/android/Bridge.h"
#include "tests/support/jvm/JvmHarness.h"

#include <gtest/gtest.h>

#include <thread>

namespace {
class BundleTest : public ::testing::Test {
protected:
    void SetUp() override {
        BridgeSetJavaVM(JvmHarness::Vm());
        BundleInit();
        JvmHarness::ResetCalls();
    }
};
} // namespace

TEST_F(BundleTest, ValuesRoundTrip) {
    jobject bundle = BundleNew();
    ASSERT_NE(bundle, nullptr);
    BundlePutString("subject", "Ride on", bundle);
    BundlePutInt("count", 7, bundle);
    BundlePutLong("when", 1234567890123LL, bundle);
    const uint8_t bytes[] = {0, 255, 7};
    BundlePutByteArray("blob", bytes, 3, bundle);

    EXPECT_EQ(BundleGetString("subject", bundle), "Ride on");
    EXPECT_EQ(BundleGetInt("count", bundle), 7);
    EXPECT_EQ(BundleGetLong("when", bundle), 1234567890123LL);
    std::vector<uint8_t> out;
    ASSERT_TRUE(BundleGetByteArray("blob", bundle, &out));
    EXPECT_EQ(out, std::vector<uint8_t>(bytes, bytes + 3));
    EXPECT_TRUE(BundleContainsKey("count", bundle));

    BundleClear(bundle);
    EXPECT_FALSE(BundleContainsKey("count", bundle));
    EXPECT_EQ(BundleGetString("subject", bundle), "");
    EXPECT_FALSE(BundleGetByteArray("blob", bundle, &out));
    BundleRelease(bundle);
}

TEST_F(BundleTest, MissingNumbersAreMinusOneWithoutAskingTheBundle) {
    jobject bundle = BundleNew();
    EXPECT_EQ(BundleGetInt("missing", bundle), -1);
    EXPECT_EQ(BundleGetLong("missing", bundle), -1);
    EXPECT_EQ(JvmHarness::CallCount("Bundle.getInt"), 0);
    EXPECT_EQ(JvmHarness::CallCount("Bundle.getLong"), 0);
    EXPECT_EQ(JvmHarness::CallCount("Bundle.containsKey"), 2);
    BundlePutInt("stored", -1, bundle);
    EXPECT_EQ(BundleGetInt("stored", bundle), -1);
    EXPECT_EQ(JvmHarness::CallCount("Bundle.getInt"), 1);
    BundleRelease(bundle);
}

TEST_F(BundleTest, NullBundleIsIgnored) {
    BundlePutString("k", "v", nullptr);
    EXPECT_EQ(BundleGetInt("k", nullptr), -1);
    EXPECT_EQ(JvmHarness::CallCount("Bundle.putString"), 0);
}

TEST_F(BundleTest, ANativeThreadBuildsBundlesOnItsOwnEnvironment) {
    std::string value;
    std::thread worker([&] {
        jobject bundle = BundleNew();
        BundlePutString("body", "Come back", bundle);
        value = BundleGetString("body", bundle);
        BundleRelease(bundle);
    });
    worker.join();
    EXPECT_EQ(value, "Come back");
    EXPECT_NE(JvmHarness::CallThread("Bundle.putString"), "main");
    EXPECT_NE(JvmHarness::CallThread("Bundle.putString"), "<none>");
}
