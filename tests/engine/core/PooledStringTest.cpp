/*
 * Checks PooledString, a handle to a text that StringPool keeps as one entry for all its
 * letter-case variants, along with some text helpers. Handles to one entry compare equal and are
 * counted as its shares, yet each reads back its own spelling. An entry without shares stays until
 * PurgeUnused removes it. The pool is reached through one global access point, so a name left by
 * one test can decide the canonical spelling that another test sees.
 */
#include "engine/core/PooledString.h"

#include "engine/core/StringPool.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

TEST(PooledString, CaseVariantsShareOneEntryAndKeepTheirSpelling) {
    PooledString a("PsDoor");
    PooledString b("psdoor");
    EXPECT_EQ(a, b);
    // The spelling that creates the entry becomes its canonical one.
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
    // Both handles are out of scope here, so the entry has no shares and can go; the next handle
    // then sets a new canonical spelling.
    StringPool::Get().PurgeUnused();
    PooledString fresh("purgeme");
    EXPECT_STREQ(fresh.Canonical(), "purgeme");
}

TEST(PooledString, NullAndEmptyTextsDiffer) {
    // Null gives the empty handle, while "" is a real text with an entry of its own. As the empty
    // handle also reads as "", use IsEmpty rather than c_str to tell them apart.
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
    // The text ends at the first zero byte: of the 4 bytes in the range, 2 are kept.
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
    // The exact length matters: a text cut at some buffer size would fail here.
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
    // A self-assignment must neither add a share nor drop the one it has.
    EXPECT_EQ(a.ShareCount(), 1);
    b = a;
    EXPECT_EQ(a.ShareCount(), 2);
    PooledString c(b);
    EXPECT_EQ(a.ShareCount(), 3);
    // The temporary is the sole handle to this entry, which shows that b gave up its old share.
    EXPECT_EQ(PooledString("ShareB").ShareCount(), 1);
}

TEST(PooledString, HashesByIdentity) {
    std::unordered_map<PooledString, int, PooledStringHash> map;
    map[PooledString("Level")] = 1;
    // Hash and equality go by the entry, so this finds the value stored under "Level"; otherwise
    // operator[] would insert a 0.
    EXPECT_EQ(map[PooledString("LEVEL")], 1);
    map[PooledString()] = 2;
    EXPECT_EQ(map.size(), 2u);
}

TEST(CompareNoCase, OrdersCaseInsensitivelyWithSignedBytes) {
    EXPECT_EQ(CompareNoCase("Idle", "idle"), 0);
    // The result is the difference of the first unequal bytes after lower-casing: 105 - 119 = -14.
    EXPECT_EQ(CompareNoCase("idle", "Walk"), 'i' - 'w');
    EXPECT_LT(CompareNoCase("ab", "abc"), 0);
    // As a signed byte 0x80 is -128 and sorts before 'a' (97); unsigned, it would be 128 and sort
    // after it.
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
    // The argument points at the text the handle itself holds. The purge afterwards shows that the
    // share is still counted, since an entry without shares would be freed.
    name.Assign(name.c_str());
    StringPool::Get().PurgeUnused();
    EXPECT_STREQ(name.c_str(), "SelfAssigned");
    EXPECT_EQ(name.ShareCount(), 1);
}

TEST(PooledString, MovesHandTheShareOver) {
    // A growing std::vector moves copyable elements only if their move cannot throw; otherwise it
    // copies them, here taking and dropping a share for each handle.
    static_assert(std::is_nothrow_move_constructible_v<PooledString>);
    static_assert(std::is_nothrow_move_assignable_v<PooledString>);
    PooledString a("MovedName");
    PooledString b(std::move(a));
    EXPECT_TRUE(a.IsEmpty()); // NOLINT(bugprone-use-after-move): the moved-from state is empty
    EXPECT_EQ(a.Length(), 0u);
    EXPECT_STREQ(b.c_str(), "MovedName");
    EXPECT_EQ(b.ShareCount(), 1);
    PooledString c("OtherName");
    c = std::move(b);
    EXPECT_EQ(c.ShareCount(), 1);
    EXPECT_EQ(PooledString("OtherName").ShareCount(), 1); // c's old share was dropped
    // Through a reference, as a self-move happens in real code (a swap through one).
    PooledString& same = c;
    c = std::move(same);
    // A self-move must not empty the handle, although a move normally empties its source.
    EXPECT_STREQ(c.c_str(), "MovedName");
}

// Every letter-case spelling of one name: one entry, each handle with its own stored spelling.
TEST(PooledString, ManyLetterCaseSpellingsKeepTheirOwnSpelling) {
    struct Case {
        const char* name;
        int letters;
    } cases[] = {{"abcdefghijkl", 12}, {"level_object_names", 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string base(c.name);
        // One spelling per bit pattern: 12 letters give 4096 and 16 give 65536. Pattern 0 is the
        // lower-case name, which comes first and so becomes canonical.
        const size_t count = size_t(1) << c.letters;
        std::vector<std::string> texts;
        std::vector<PooledString> handles;
        for (size_t bits = 0; bits < count; ++bits) {
            std::string text = base;
            for (int i = 0, letter = 0; i < int(text.size()) && letter < c.letters; ++i) {
                // Underscores use up no bit, so the bits match up with letters alone.
                if (text[i] < 'a' || text[i] > 'z') continue;
                // A set bit makes its letter upper case: bits = 5 (binary 101) turns
                // "abcdefghijkl" into "AbCdefghijkl".
                if (bits >> letter++ & 1) text[i] = char(text[i] - 32);
            }
            texts.push_back(text);
            handles.emplace_back(text.c_str());
        }
        for (size_t i = 0; i < count; ++i) {
            // ASSERT stops at the first mismatch instead of reporting thousands of them.
            ASSERT_STREQ(handles[i].c_str(), texts[i].c_str());
            ASSERT_EQ(handles[i], handles[0]);
        }
        EXPECT_EQ(handles[0].ShareCount(), int32_t(count));
        EXPECT_STREQ(handles[0].Canonical(), base.c_str());
        // A spelling met again is the stored copy; the purge frees them all with the entry.
        const size_t last = count - 1;
        EXPECT_EQ(PooledString(texts[last].c_str()).c_str(), handles[last].c_str());
        // The handles must go first, or the purge would find the entry still shared and keep it.
        handles.clear();
        const size_t before = StringPool::Get().EntryCount();
        StringPool::Get().PurgeUnused();
        EXPECT_LT(StringPool::Get().EntryCount(), before);
        PooledString fresh(texts[last].c_str());
        EXPECT_STREQ(fresh.Canonical(), texts[last].c_str());
        EXPECT_STREQ(fresh.c_str(), texts[last].c_str());
    }
}

TEST(PooledString, EqualsNoCaseFoldsOnlyAsciiLettersAndTellsTheEmptyHandle) {
    // none is the empty handle and matches both null and ""; blank holds a real "" and matches
    // that but not null.
    const PooledString fog("Fog"), none, blank("");
    const struct {
        const PooledString& s;
        const char* c;
        bool equal;
    } cases[] = {
        {fog, "fog", true},    {fog, "FOG", true}, {fog, "Fog", true},    {fog, "fo", false},
        {fog, "fogs", false},  {fog, "", false},   {fog, nullptr, false}, {none, "", true},
        {none, nullptr, true}, {none, "a", false}, {blank, "", true},     {blank, nullptr, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.s.EqualsNoCase(c.c), c.equal) << c.s.c_str() << " / " << (c.c ? c.c : "null");
    // Only A to Z fold: '[' and '{' differ by the case bit but are not letters.
    const PooledString bracket("a[");
    EXPECT_FALSE(bracket.EqualsNoCase("a{"));
    const PooledString accented("\xC9t\xC9");
    EXPECT_TRUE(accented.EqualsNoCase("\xC9T\xC9"));
    // 0xC9 and 0xE9 differ by 0x20, just as 'A' and 'a' do, but must stay distinct.
    EXPECT_FALSE(accented.EqualsNoCase("\xE9t\xE9")); // no folding outside ASCII
}
