#include "engine/core/XmlDocument.h"

#include "engine/core/XmlNesting.h"
#include "platform/AndroidLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

namespace {

std::string Nested(size_t depth, const std::string& prefix = "") {
    std::string text = prefix;
    for (size_t i = 0; i < depth; ++i) text += "<e>";
    for (size_t i = 0; i < depth; ++i) text += "</e>";
    return text;
}

// How many elements deep the tree that TinyXML built goes (it keeps what it read before an
// error). A leaf element counts here but opens no content for the scan.
size_t TreeDepth(const TiXmlNode* node) {
    size_t deepest = 0;
    for (const TiXmlNode* child = node->FirstChild(); child; child = child->NextSibling()) {
        const size_t below = TreeDepth(child);
        deepest = std::max(deepest, child->ToElement() ? below + 1 : below);
    }
    return deepest;
}

} // namespace

TEST(XmlDocument, RefusesDeepNestingBeforeParsingWithALogLine) {
    for (size_t depth : {5000, 20000}) {
        SCOPED_TRACE(depth);
        AndroidLogClearCapture();
        XmlDocument document;
        EXPECT_FALSE(document.Parse(Nested(depth), "deep.xml"));
        EXPECT_TRUE(document.Error());
        EXPECT_EQ(document.FirstChildElement("e"), nullptr);
        EXPECT_TRUE(AndroidLogContains("KESTRIN", "XML deep.xml: elements nested deeper than 64"));
    }
}

TEST(XmlDocument, ParsesUpToTheBound) {
    XmlDocument atBound;
    EXPECT_TRUE(atBound.Parse(Nested(XmlDocument::MaxDepth, "<?xml version='1.0'?>"), "ok"));
    EXPECT_FALSE(atBound.Error());
    ASSERT_NE(atBound.FirstChildElement("e"), nullptr);

    XmlDocument above;
    EXPECT_FALSE(above.Parse(Nested(XmlDocument::MaxDepth + 1), "over"));
}

TEST(XmlDocument, TinyXmlErrorsStayTinyXmls) {
    XmlDocument document;
    EXPECT_TRUE(document.Parse("<a><b></a>", "broken"));
    EXPECT_TRUE(document.Error());
    EXPECT_STRNE(document.ErrorDesc(), "");
}

TEST(XmlNesting, CountsElementsTheWayTinyXmlReadsThem) {
    const struct {
        const char* text;
        size_t depth;
    } cases[] = {
        {"", 0},
        {"<a/>", 0},
        {"<a><b/><c x='1'/></a>", 1},
        {"<a><!-- <b><c><d> --></a>", 1},
        {"<a><![CDATA[<b><c>]]></a>", 1},
        {"<a x='>' y=\"/>\"><b/></a>", 1},
        {"<a x='</a>'><b></b></a>", 2},
        {"<a><?pi <b> ?></a>", 1}, // markup TinyXML does not know ends at '>'
        {"<!DOCTYPE a><a><b></b></a>", 2},
        {"<?xml version='>'?><a><b/></a>", 1}, // the declaration's values are quoted
        {"<a><b></b><b><c></c></b></a>", 3},
        {"text<a><b></b></a>", 0}, // text outside every element ends the document
        {"<a></a><b><c></c></b>", 2},
        {"<a>\xE0</a><b></b></a>", 1},                      // legacy text: one byte at a time
        {"<?xml version='1.0'?><a>\xE0</a><b></b></a>", 2}, // UTF-8: the lead byte hides "</"
        {"\xEF\xBB\xBF<a>\xE0</a><b></b></a>", 2},
        {"<a>&#</a>#1;<b></b></a>", 2}, // a character reference runs to the next "digits;"
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(XmlNestingDepth(c.text, 100), c.depth);
    }
}

TEST(XmlNesting, StopsOncePastTheLimit) {
    EXPECT_EQ(XmlNestingDepth(Nested(1000), 10), 11u);
}

// Documents assembled from pieces that tell markup apart: the scan never reports less depth
// than TinyXML really descends (a leaf element one level below the deepest open one), so no
// document slips past the bound.
TEST(XmlNesting, NeverUndercountsTinyXml) {
    static const char* const kPieces[] = {
        "<a>",
        "<b x='1'>",
        "</a>",
        "</b>",
        "<c/>",
        "<!-- <a> -->",
        "<![CDATA[<a>]]>",
        "<?pi <a> ?>",
        "<?xml version='>'?>",
        "<?xml encoding='latin1'?>",
        "<?XML version=1>",
        "<?xml encoding='UTF-8'?>",
        "\xE0",
        "\xF0",
        "\xC3",
        "\x7F",
        "\xEF\xBB\xBF",
        "\xEF\xBF\xBE",
        "text",
        "</",
        "<",
        "'",
        "\"",
        "=",
        "x",
        " ",
        "\t",
        ";",
        "/>",
        ">",
        "-->",
        "]]>",
        "<!--",
        "<![CDATA[",
        "<?xml",
        "?>",
        "<!DOCTYPE <a>>",
        "&#x3c;",
        "&amp;",
        "&#",
        "&#x",
        "#1;",
        "<a x='>'>",
        "<a x=1>",
        "<a\n>",
        "</a >",
        "<a x = \"1\" >",
        "<d y=\"</a>\">",
        "<\xE0>",
        "<_>",
        "<a x='\xE0'>",
    };
    std::mt19937 random(7);
    std::uniform_int_distribution<size_t> piece(0, std::size(kPieces) - 1), count(1, 60);
    size_t tight = 0;
    for (int round = 0; round < 20000; ++round) {
        static const char* const kStarts[] = {"", "<?xml version='1.0'?>",
                                              "<?xml version='1.0' encoding='ISO-8859-1'?>"};
        std::string text = kStarts[round % 3];
        for (size_t n = count(random); n > 0; --n) text += kPieces[piece(random)];
        const std::string padded = text + std::string(4, '\0'); // as XmlDocument pads
        TiXmlDocument document;
        document.Parse(padded.c_str());
        const size_t real = TreeDepth(&document);
        const size_t scanned = XmlNestingDepth(text, 1000);
        ASSERT_GE(scanned + 1, real) << testing::PrintToString(text);
        tight += scanned <= real;
    }
    EXPECT_GT(tight, 17000u); // most documents are counted exactly, not merely bounded
}

// TinyXML compares each attribute with all the earlier ones of its element: thousands of them
// would take seconds, so the document is refused before it parses.
TEST(XmlDocument, RefusesAnElementWithTooManyAttributes) {
    auto element = [](size_t attributes) {
        std::string text = "<a><e";
        for (size_t i = 0; i < attributes; ++i) text += " n" + std::to_string(i) + "='1'";
        return text + "/></a>";
    };
    XmlDocument atBound;
    EXPECT_TRUE(atBound.Parse(element(XmlDocument::MaxAttributes), "ok"));
    EXPECT_FALSE(atBound.Error());

    AndroidLogClearCapture();
    XmlDocument many;
    EXPECT_FALSE(many.Parse(element(40000), "wide.xml"));
    EXPECT_TRUE(many.Error());
    EXPECT_EQ(many.FirstChildElement("a"), nullptr);
    EXPECT_STREQ(many.ErrorDesc(), "too many attributes on one element");
    EXPECT_TRUE(
        AndroidLogContains("KESTRIN", "XML wide.xml: an element with more than 256 attributes"));
}

TEST(XmlNesting, CountsTheAttributesOfTheWidestElement) {
    EXPECT_EQ(XmlShapeOf("<a x='1'><b y='1' z='2'/></a>", 10, 10).mostAttributes, 2u);
    EXPECT_EQ(XmlShapeOf("<a x='1' y='2' z='3' w='4'/>", 10, 2).mostAttributes, 3u);
}
