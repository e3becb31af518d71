/*
 * Checks how a slash-separated path is split into names, compared and hashed. The hash has to
 * follow each change and agree for equal paths, since paths serve as keys of an unordered set.
 */
#include "world/ObjectPath.h"

#include <gtest/gtest.h>

#include <unordered_set>

TEST(ObjectPath, ParsesNamesAndTheRootedFlag) {
    struct Case {
        const char* text;
        bool rooted;
        std::vector<const char*> names;
    } cases[] = {
        {"", false, {}},     {"a", false, {"a"}},          {"a/b/c", false, {"a", "b", "c"}},
        {"/a", true, {"a"}}, {"  /a/b", true, {"a", "b"}}, {"a//b/", false, {"a", "b"}},
        {"/", true, {}},
    };
    for (const Case& c : cases) {
        ObjectPath path(c.text);
        EXPECT_EQ(path.IsRooted(), c.rooted) << c.text;
        // Stops the test on a wrong count, since the loop below indexes the path by the expected
        // number of names.
        ASSERT_EQ(path.GetCount(), c.names.size()) << c.text;
        for (size_t i = 0; i < c.names.size(); ++i)
            EXPECT_STREQ(path[i].c_str(), c.names[i]) << c.text;
    }
}

TEST(ObjectPath, EqualityIgnoresCaseButNotOrderOrRoot) {
    EXPECT_EQ(ObjectPath("Light/Color"), ObjectPath("light/COLOR"));
    EXPECT_FALSE(ObjectPath("a/b") == ObjectPath("b/a"));
    EXPECT_FALSE(ObjectPath("/a/b") == ObjectPath("a/b"));
    EXPECT_FALSE(ObjectPath("a/b") == ObjectPath("a/b/c"));
    EXPECT_EQ(ObjectPath("a").GetHash(), ObjectPath("A").GetHash());
}

TEST(ObjectPath, TheHashFollowsChanges) {
    ObjectPath built;
    built.Push(PooledString("a"));
    const uint32_t one = built.GetHash();
    built.Push(PooledString("b"));
    EXPECT_EQ(built, ObjectPath("a/b"));
    built.Truncate(1);
    EXPECT_EQ(built.GetHash(), one);
    EXPECT_EQ(built, ObjectPath("a"));
    // Unlike an empty part in parsed text, a pushed empty name counts and changes the hash.
    built.Push(PooledString());
    EXPECT_NE(built.GetHash(), one);

    std::unordered_set<ObjectPath, ObjectPathHash> set;
    set.insert(ObjectPath("x/y"));
    EXPECT_EQ(set.count(ObjectPath("X/Y")), 1u);
    EXPECT_EQ(set.count(ObjectPath("/x/y")), 0u);
}
