/*
 * Checks how the Android configuration sorts a device into graphics and processor classes and how
 * it reports the result. The two classifiers are called directly with names and frequencies; then
 * RunConfig runs on the shared instance after its inputs are filled in. The last test formats a
 * separate local object as text.
 */
#include "app/android/CGameConfig.h"
#include "platform/AndroidLog.h"

#include <gtest/gtest.h>

#include <cstring>

// Letter case in the name does not matter. A model number too large for an integer gives class 0,
// whereas Adreno with no number gives 1.
TEST(CGameConfig, GpuClassesByNameAndModelNumber) {
    const struct {
        const char* name;
        int expected;
    } cases[] = {
        {"Adreno (TM) 205", 2},
        {"Adreno 220", 0},
        {"Adreno 200", 1},
        {"PowerVR SGX 540", 0},
        {"PowerVR SGX 535", 2},
        {"PowerVR SGX 530", 2},
        {"powervr sgx 520", 1},
        {"POWERVR SGX 544MP", 0},
        {"NVIDIA AP", 0},
        {"Mali-400 MP", 0},
        {"", 0},
        {"Adreno", 1},
        {"Adreno 99999999999999999999", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(CGameConfig::GPUClass(c.name), c.expected) << c.name;
    EXPECT_EQ(CGameConfig::GPUClass(nullptr), 0);
}

TEST(CGameConfig, CpuClassesByFrequency) {
    EXPECT_EQ(CGameConfig::CPUClass(1200000.0f), 3);
    EXPECT_EQ(CGameConfig::CPUClass(1000000.0f), 2);
    // Floats just below one million are 0.0625 apart, so this literal is stored as 999999.875 and
    // stays under the bound.
    EXPECT_EQ(CGameConfig::CPUClass(999999.9f), 1);
    EXPECT_EQ(CGameConfig::CPUClass(0.0f), 0);
    EXPECT_EQ(CGameConfig::CPUClass(-5.0f), 0);
}

TEST(CGameConfig, ConfigClassifiesTheReportedDevice) {
    AndroidLogClearCapture();
    // RunConfig takes the name and the frequency from static storage, so both are written before
    // it runs.
    strcpy(CGameConfig::GetGPUNameBuffer(), "Adreno (TM) 205");
    *CGameConfig::GetCPUFreqPtr() = 1000000.0f;
    CGameConfig::RunConfig();
    const CGameConfig* config = CGameConfig::GetInstance();
    EXPECT_EQ(config->m_iGPUProfile, 2);
    EXPECT_EQ(config->m_iCPUProfile, 2);
    EXPECT_TRUE(config->m_isEnableAdjustSaturation);
    EXPECT_TRUE(AndroidLogContains("GAME", "CPUProfile: 2"));
    EXPECT_TRUE(AndroidLogContains("GAME", "GPUProfile: 2"));
    EXPECT_TRUE(AndroidLogContains("GAME", "========CGameConfig::AutoConfig()"));
    EXPECT_EQ(CGameConfig::GetInstance(), config);
}

TEST(CGameConfig, CurrentConfigAppendsWithinTheBuffer) {
    CGameConfig config;
    config.m_iCPUProfile = 3;
    config.m_fRedAmount = 0.5f;
    char buffer[512] = "before\n";
    config.GetCurrentConfig(buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "before\n"
                         "m_iCPUProfile: 3\n"
                         "m_iGPUProfile: 0\n"
                         "m_iFPSOptimize: 0\n"
                         "m_isEnableAdjustSaturation: true\n"
                         "m_fRedAmount: 0.500000\n"
                         "m_fGreenAmount: 0.000000\n"
                         "m_fBlueAmount: 0.000000\n");

    // The 3 characters of abc and the 17 of the first line make 20; 3 more fit before the
    // terminator, so the next line is cut.
    char small[24] = "abc";
    config.GetCurrentConfig(small, sizeof small);
    EXPECT_EQ(strlen(small), sizeof small - 1);
    EXPECT_EQ(strncmp(small, "abcm_iCPUProfile: 3\n", 20), 0);
}
