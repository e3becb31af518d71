/*
 * Checks that string copies stay inside their buffer without splitting a UTF-8 character, and that
 * the JNI helpers return empty results when given no environment.
 */
#include "app/android/Jni.h"

#include <gtest/gtest.h>

TEST(Jni, BoundedCopiesCutOnCharacterBoundaries) {
    char field[40];
    CopyBounded(field, sizeof field, "Quorvel");
    EXPECT_STREQ(field, "Quorvel");
    const std::string longText(60, 'x');
    CopyBounded(field, sizeof field, longText.c_str());
    EXPECT_EQ(std::string(field), std::string(39, 'x'));
    // A two-byte character across the limit is left out whole.
    const std::string accented = std::string(38, 'a') + "\xC3\xA9" + "z";
    // The 38 letters leave one byte before the terminator, too few for the two-byte character;
    // copying stops there, so the z is not taken either.
    CopyBounded(field, sizeof field, accented.c_str());
    EXPECT_EQ(std::string(field), std::string(38, 'a'));
    CopyBounded(field, sizeof field, nullptr);
    EXPECT_STREQ(field, "");
}

TEST(Jni, NothingIsCalledWithoutAnEnvironment) {
    char field[8] = "keep";
    // Unlike a null source in CopyBounded, a missing environment leaves the old text in place.
    EXPECT_FALSE(JniCopyBounded(nullptr, nullptr, field, sizeof field));
    EXPECT_STREQ(field, "keep");
    EXPECT_EQ(JniCopyString(nullptr, nullptr), "");
    EXPECT_EQ(JniFindClassGlobal(nullptr, "java/lang/String"), nullptr);
    EXPECT_FALSE(JniClearException(nullptr, "nothing"));
    JniLocalString none(nullptr, "text");
    EXPECT_EQ(none.Get(), nullptr);
}
