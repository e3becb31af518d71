/*
 * Writes small XML files to a temporary folder, loads them into a SettingsTree and checks the
 * resulting nodes, the file names that get a loader, and what a failed read leaves behind. Each
 * test has one tree, and repeated loads go into it without clearing, so the final checks see their
 * combined effect.
 */
#include "store/pricing/SettingsTree.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

class SettingsTreeTest : public ::testing::Test {
protected:
    std::string Write(const std::string& name, const std::string& text) {
        return folder.Write(name, text);
    }

    TempDir folder;
    SettingsTree tree;
};

TEST_F(SettingsTreeTest, ElementsBecomeNodesAndTheFirstOfTwoNamesWins) {
    tree.Load(Write("settings.xml", "<Root><Host>first</Host><Host>second</Host>"
                                    "<URL><Gold>/g</Gold><!-- note --></URL>"
                                    "<Mixed>text<Inner>x</Inner></Mixed><Empty/>"
                                    "<OnlyComment><!-- c --></OnlyComment></Root>"));
    ASSERT_NE(tree.GetLoader(), nullptr);
    EXPECT_NE(tree.GetLoader()->GetStatus(), 0);
    EXPECT_EQ(tree.TextAt({"Host"}), "first");
    EXPECT_EQ(tree.TextAt({"URL", "Gold"}), "/g");
    EXPECT_EQ(tree.TextAt({"URL", "Beta"}), "");
    // An element with both text and a child counts as a parent yet keeps its text.
    const SettingsNode* mixed = tree.GetChild("Mixed");
    ASSERT_NE(mixed, nullptr);
    EXPECT_EQ(mixed->GetText(), "text");
    EXPECT_EQ(mixed->GetKind(), SettingsNode::KindParent);
    // A self-closed element gets no node, while one holding only a comment gets a node of the
    // empty kind.
    EXPECT_EQ(tree.GetChild("Empty"), nullptr);
    ASSERT_NE(tree.GetChild("OnlyComment"), nullptr);
    EXPECT_EQ(tree.GetChild("OnlyComment")->GetKind(), SettingsNode::KindEmpty);
    std::ostringstream written;
    written << *tree.GetChild("Host");
    EXPECT_EQ(written.str(), "first");
}

TEST_F(SettingsTreeTest, OnlyNamesWithTheLowerCaseMarkGetALoader) {
    struct Case {
        const char* name;
        bool loader;
    };
    // The mark ".xml" may stand anywhere in the name, so "a.xml.bak" passes; "xml" lacks the dot
    // and ".xm" the last letter.
    for (const Case& c : {Case{"a.xml.bak", true}, Case{"SETTINGS.XML", false}, Case{"xml", false},
                          Case{".xm", false}}) {
        tree.Load(Write(c.name, "<R><Host>h</Host></R>"));
        EXPECT_EQ(tree.GetLoader() != nullptr, c.loader) << c.name;
    }
    // The one file that was read stays; the later loads add nothing.
    EXPECT_EQ(tree.TextAt({"Host"}), "h");
}

TEST_F(SettingsTreeTest, AMissingMalformedOrTooDeepFileLeavesTheTreeAsItWas) {
    std::string deep = "<R>";
    // The tags are never closed, but the parser goes down the nesting before it can meet the
    // missing end.
    for (int level = 0; level < 100000; ++level) deep += "<a>";
    for (const std::string& path : {folder.File("missing.xml"), Write("cut.xml", "<R><Host>h</Ho"),
                                    Write("deep.xml", deep)}) {
        tree.Load(path);
        ASSERT_NE(tree.GetLoader(), nullptr) << path;
        EXPECT_EQ(tree.GetLoader()->GetStatus(), 0) << path;
    }
    // Even the Host element begun in cut.xml before the text breaks off leaves no node.
    EXPECT_TRUE(tree.GetRoot().GetChildren().empty());
}

} // namespace
