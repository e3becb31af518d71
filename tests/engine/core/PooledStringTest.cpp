#include "engine/core/PooledString.h"

#include "engine/core/StringPool.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <unordered_map>

TEST(PooledString, CaseVariantsShareOneEntryAndKeepTheirSpelling) {
    PooledString a("PsDoor");
    PooledString b("psdoor");
    EXPECT_EQ(a, b);
    EXPECT_STREQ(a.Canonical(), "PsDoor");
    EXPECT_STREQ(b.c_str(), "psdoor");
    EXPECT_EQ(a.ShareCount(), 2);
    EXPECT_EQ(b.Length(), 6u);

    PooledString c("PSDOOR");
    PooledString d("psdoor");
    EXPECT_EQ(d.c_str(), b.c_str()); // the stored spelling is reused, not copied again
    EXPECT_NE(c.c_str(), b.c_str());
    EXPECT_EQ(c.Canonical(), a.Canonical());
}

TEST(PooledString, UnusedEntryKeepsItsSpellingUntilPurged) {
    { PooledString first("PurgeMe"); }
    {
        PooledString again("purgeme");
        EXPECT_STREQ(again.Canonical(), "PurgeMe");
    }
    StringPool::Get().PurgeUnused();
    PooledString fresh("purgeme");
    EXPECT_STREQ(fresh.Canonical(), "purgeme");
}

TEST(PooledString, NullAndEmptyTextsDiffer) {
    PooledString fromNull(nullptr);
    PooledString fromEmpty("");
    EXPECT_TRUE(fromNull.IsEmpty());
    EXPECT_FALSE(fromEmpty.IsEmpty());
    EXPECT_NE(fromNull, fromEmpty);
    EXPECT_EQ(fromNull, PooledString::Empty);
    EXPECT_STREQ(fromNull.c_str(), "");
    StringPool::Get().PurgeUnused();
    EXPECT_FALSE(PooledString("").IsEmpty()); // "" is never purged
}

TEST(PooledString, FromRangeAndConcat) {
    const char* text = "walk_idle";
    EXPECT_EQ(PooledString::FromRange(text, text), PooledString(""));
    EXPECT_TRUE(PooledString::FromRange(nullptr, text).IsEmpty());
    EXPECT_TRUE(PooledString::FromRange(text, nullptr).IsEmpty());
    EXPECT_STREQ(PooledString::FromRange(text, text + 4).c_str(), "walk");
    const char withZero[] = {'a', 'b', 0, 'c'};
    EXPECT_STREQ(PooledString::FromRange(withZero, withZero + 4).c_str(), "ab");

    PooledString idle("idle");
    EXPECT_EQ(PooledString::Concat(PooledString(), idle), idle);
    EXPECT_STREQ(PooledString::Concat(PooledString("Walk"), idle).c_str(), "Walkidle");
}

TEST(PooledString, LongRangesFallBackToTheHeap) {
    std::string longText(40000, 'x');
    PooledString whole =
        PooledString::FromRange(longText.data(), longText.data() + longText.size());
    EXPECT_EQ(whole.Length(), 40000u);
    PooledString twice = PooledString::Concat(whole, whole);
    EXPECT_EQ(twice.Length(), 80000u);
    PooledString nearLimit = PooledString::FromRange(longText.data(), longText.data() + 16383);
    EXPECT_EQ(nearLimit.Length(), 16383u);
}

TEST(PooledString, AssignmentMovesShares) {
    PooledString a("ShareA");
    PooledString b("ShareB");
    // Through a reference, so that compilers do not reject the self-assignment itself.
    const PooledString& self = a;
    a = self;
    EXPECT_EQ(a.ShareCount(), 1);
    b = a;
    EXPECT_EQ(a.ShareCount(), 2);
    PooledString c(b);
    EXPECT_EQ(a.ShareCount(), 3);
    EXPECT_EQ(PooledString("ShareB").ShareCount(), 1);
}

TEST(PooledString, HashesByIdentity) {
    std::unordered_map<PooledString, int, PooledStringHash> map;
    map[PooledString("Level")] = 1;
    EXPECT_EQ(map[PooledString("LEVEL")], 1);
    map[PooledString()] = 2;
    EXPECT_EQ(map.size(), 2u);
}

TEST(CompareNoCase, OrdersCaseInsensitivelyWithSignedBytes) {
    EXPECT_EQ(CompareNoCase("Idle", "idle"), 0);
    EXPECT_EQ(CompareNoCase("idle", "Walk"), 'i' - 'w');
    EXPECT_LT(CompareNoCase("ab", "abc"), 0);
    EXPECT_LT(CompareNoCase("\x80", "a"), 0);
}

TEST(FormatString, TruncatesAt2047Characters) {
    std::string longText(3000, 'y');
    const char* result = FormatString("%s", longText.c_str());
    EXPECT_EQ(strlen(result), 2047u);
    EXPECT_STREQ(FormatString("%d-%s", 7, "x"), "7-x");
}

TEST(PooledString, AssigningTheHandlesOwnTextKeepsIt) {
    PooledString name("SelfAssigned");
    name.Assign(name.c_str());
    StringPool::Get().PurgeUnused();
    EXPECT_STREQ(name.c_str(), "SelfAssigned");
    EXPECT_EQ(name.ShareCount(), 1);
}
