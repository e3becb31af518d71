/*
 * Checks that a device name becomes a profile number by adding up the values of the model names it
 * contains.
 */
#include "render/driver/DeviceProfile.h"
#include "render/driver/Renderer.h"

#include <gtest/gtest.h>

TEST(DeviceProfile, TheFixedDeviceNameMatchesNoModel) {
    EXPECT_EQ(GetDeviceProfileId(), 0);
    EXPECT_EQ(GetDeviceProfileId(), 0);
    // The renderer's name for it needs no renderer and gives the same number.
    EXPECT_EQ(Renderer::GetDeviceProfileId(), 0);
}

TEST(DeviceProfile, ModelValuesAddUpCaseSensitively) {
    EXPECT_EQ(DeviceProfileIdFromName(nullptr), 0);
    EXPECT_EQ(DeviceProfileIdFromName("k_IPhone3GS"), 0);
    EXPECT_EQ(DeviceProfileIdFromName("iPhone3,1"), 1);
    EXPECT_EQ(DeviceProfileIdFromName("iPhone4,1"), 2);
    EXPECT_EQ(DeviceProfileIdFromName("iPad2,1"), 6);
    EXPECT_EQ(DeviceProfileIdFromName("iPad2 iPod3,1"), 9);
    EXPECT_EQ(DeviceProfileIdFromName("Android_LGSU660"), 7);
}
