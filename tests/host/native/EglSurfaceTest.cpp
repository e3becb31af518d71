/*
 * Draws plain clears into small offscreen EGL surfaces and checks the bytes read back. Each test
 * builds its own surface and stops if it is not valid, since the GL calls need its context.
 */
#include "host/native/EglSurface.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

TEST(EglSurface, ClearColourReadsBack) {
    EglSurface surface(64, 32);
    ASSERT_TRUE(surface.IsValid()) << surface.Error();
    glClearColor(1.0f, 0.5f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    const auto pixels = surface.ReadPixels();
    ASSERT_EQ(pixels.size(), 64u * 32u * 4u);
    EXPECT_EQ(pixels[0], 255);
    // 0.5 of 255 is 127.5, which may round either way, hence the tolerance of 1.
    EXPECT_NEAR(pixels[1], 128, 1);
    EXPECT_EQ(pixels[2], 0);
    EXPECT_EQ(pixels[3], 255);
}

TEST(EglSurface, ReadBackIsTopRowFirstAndPngIsWritten) {
    EglSurface surface(16, 16);
    ASSERT_TRUE(surface.IsValid()) << surface.Error();
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 16, 8); // the lower half in GL's coordinates
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    const auto pixels = surface.ReadPixels();
    EXPECT_EQ(pixels[2], 255);                 // top-left is blue
    // Row 15 of 16 starts at pixel 240, byte 960; the added 1 picks green.
    EXPECT_EQ(pixels[(15 * 16) * 4 + 1], 255); // bottom-left is green

    const char* path = "egl_surface_test.png";
    ASSERT_TRUE(surface.WritePng(path));
    std::ifstream file(path, std::ios::binary);
    char signature[8] = {};
    file.read(signature, 8);
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");
    std::remove(path);
}

TEST(EglSurface, RecreatedContextDrawsAgain) {
    EglSurface surface(8, 8);
    ASSERT_TRUE(surface.IsValid()) << surface.Error();
    // A new context starts with default GL state, so the clear colour has to be set again before
    // clearing.
    ASSERT_TRUE(surface.RecreateContext());
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_EQ(surface.ReadPixels()[0], 255);
}
