#include "engine/core/XmlNesting.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

constexpr const char* CommentOpen = "<!--";
constexpr const char* CdataOpen = "<![CDATA[";

// TinyXML steps over a UTF-8 character whole: the length its lead byte announces.
int Utf8Length(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 1;
}

// One pass over the text. TinyXML picks the encoding after the first top-level declaration
// from its value; the scan is run for both outcomes instead of decoding that value.
class NestingScan {
public:
    NestingScan(std::string_view text, size_t limit, size_t attributeLimit,
                bool utf8AfterDeclaration)
        : s(reinterpret_cast<const unsigned char*>(text.data())),
          n(strnlen(text.data(), text.size())), limit(limit), attributeLimit(attributeLimit),
          utf8AfterDeclaration(utf8AfterDeclaration) {}

    XmlShape Run() {
        static const unsigned char kByteOrderMark[] = {0xEF, 0xBB, 0xBF};
        utf8 = n >= 3 && memcmp(s, kByteOrderMark, 3) == 0;
        encodingKnown = utf8;
        SkipSpace();
        // The document: nodes one after another; text outside every element ends it.
        while (!AtEnd() && s[i] == '<') {
            const Node node = ReadNode();
            if (node == Node::Failed) break;
            if (node == Node::Declaration && !encodingKnown) {
                utf8 = utf8AfterDeclaration;
                encodingKnown = true;
            }
            if (node == Node::Opened && !ReadContent()) break;
            if (PastLimits()) break;
            SkipSpace();
        }
        return {deepest, mostAttributes};
    }

private:
    enum class Node { Failed, Declaration, Opened, Other };

    bool AtEnd() const { return i >= n; }
    bool PastLimits() const { return deepest > limit || mostAttributes > attributeLimit; }
    static bool IsSpace(unsigned char c) { return isspace(c) || c == '\n' || c == '\r'; }
    static bool IsNameStart(unsigned char c) { return c >= 127 || isalpha(c) || c == '_'; }
    static bool IsNameChar(unsigned char c) {
        return c >= 127 || isalnum(c) || c == '_' || c == '-' || c == '.' || c == ':';
    }
    bool At(const char* literal) const {
        const size_t length = strlen(literal);
        return n - i >= length && memcmp(s + i, literal, length) == 0;
    }
    bool AtNoCase(const char* literal) const {
        const size_t length = strlen(literal);
        if (n - i < length) return false;
        for (size_t k = 0; k < length; ++k) {
            if (tolower(s[i + k]) != tolower(static_cast<unsigned char>(literal[k]))) return false;
        }
        return true;
    }

    void SkipSpace() {
        static const unsigned char kSkipped[][3] = {
            {0xEF, 0xBB, 0xBF}, {0xEF, 0xBF, 0xBE}, {0xEF, 0xBF, 0xBF}};
        while (!AtEnd()) {
            bool marker = false;
            for (const auto& bytes : kSkipped)
                marker = marker || (utf8 && n - i >= 3 && memcmp(s + i, bytes, 3) == 0);
            if (marker)
                i += 3;
            else if (IsSpace(s[i]))
                ++i;
            else
                break;
        }
    }
    // Byte by byte up to and past the literal, or to the end.
    void SkipPast(const char* literal) {
        while (!AtEnd() && !At(literal)) ++i;
        if (!AtEnd()) i += strlen(literal);
    }
    // Character by character (as TinyXML reads text) up to the stop byte; false at the end or
    // where TinyXML fails.
    bool ReadTextTo(unsigned char stop) {
        while (!AtEnd() && s[i] != stop) {
            if (s[i] == '&') {
                if (!SkipEntity()) return false;
            } else {
                i = std::min(n, i + (utf8 ? Utf8Length(s[i]) : 1));
            }
        }
        return !AtEnd();
    }
    // A character reference ends at the next ';' anywhere later in the text, provided the
    // bytes just before it back to the nearest '#' (decimal) or 'x' (hex) are digits: TinyXML
    // checks no more, so a reference can swallow markup. Named references hold no markup.
    bool SkipEntity() {
        if (n - i < 3 || s[i + 1] != '#') {
            ++i;
            return true;
        }
        const bool hex = s[i + 2] == 'x';
        const size_t from = i + (hex ? 3 : 2);
        if (from >= n) return false;
        const void* found = memchr(s + from, ';', n - from);
        if (!found) return false;
        const size_t semicolon = static_cast<size_t>(static_cast<const unsigned char*>(found) - s);
        const unsigned char mark = hex ? 'x' : '#';
        for (size_t k = semicolon - 1; s[k] != mark; --k) {
            if (!(hex ? isxdigit(s[k]) : isdigit(s[k]))) return false;
        }
        i = semicolon + 1;
        return true;
    }
    bool ReadName() {
        if (AtEnd() || !IsNameStart(s[i])) return false;
        while (!AtEnd() && IsNameChar(s[i])) ++i;
        return true;
    }
    // name = value, the value quoted or, leniently, bare.
    bool ReadAttribute() {
        if (!ReadName()) return false;
        SkipSpace();
        if (AtEnd() || s[i] != '=') return false;
        ++i;
        SkipSpace();
        if (AtEnd()) return false;
        if (s[i] == '\'' || s[i] == '"') {
            const unsigned char quote = s[i++];
            if (!ReadTextTo(quote)) return false;
            ++i;
            return true;
        }
        for (; !AtEnd() && !IsSpace(s[i]) && s[i] != '/' && s[i] != '>'; ++i) {
            if (s[i] == '\'' || s[i] == '"') return false;
        }
        return true;
    }
    Node ReadDeclaration() {
        i += strlen("<?xml");
        while (!AtEnd()) {
            if (s[i] == '>') {
                ++i;
                return Node::Declaration;
            }
            SkipSpace();
            if (AtNoCase("version") || AtNoCase("encoding") || AtNoCase("standalone")) {
                if (!ReadAttribute()) return Node::Failed;
            } else {
                while (!AtEnd() && s[i] != '>' && !IsSpace(s[i])) ++i;
            }
        }
        return Node::Failed;
    }
    // A start tag: kOpened when content follows, Other when it closes itself.
    Node ReadStartTag() {
        ++i;
        SkipSpace();
        if (!ReadName()) return Node::Failed;
        for (size_t attributes = 0;; ++attributes) {
            mostAttributes = std::max(mostAttributes, attributes);
            if (mostAttributes > attributeLimit) return Node::Failed;
            SkipSpace();
            if (AtEnd()) return Node::Failed;
            if (s[i] == '/') {
                ++i;
                if (AtEnd() || s[i] != '>') return Node::Failed;
                ++i;
                return Node::Other;
            }
            if (s[i] == '>') {
                ++i;
                deepest = std::max(deepest, ++depth);
                return Node::Opened;
            }
            if (!ReadAttribute()) return Node::Failed;
        }
    }
    // One node starting at '<', told apart the way TinyXML does.
    Node ReadNode() {
        if (AtNoCase("<?xml")) return ReadDeclaration();
        if (At(CommentOpen)) {
            i += strlen(CommentOpen);
            SkipPast("-->");
        } else if (At(CdataOpen)) {
            i += strlen(CdataOpen);
            SkipPast("]]>");
        } else if (n - i >= 2 && IsNameStart(s[i + 1])) {
            return ReadStartTag();
        } else {
            SkipPast(">"); // "<!" markup and anything else TinyXML does not know
        }
        return Node::Other;
    }
    // The content of open elements until every one of them is closed; false where TinyXML
    // would stop with an error.
    bool ReadContent() {
        while (depth > 0) {
            if (PastLimits()) return false;
            SkipSpace();
            if (AtEnd()) return false;
            if (s[i] != '<') {
                if (!ReadTextTo('<')) return false;
            } else if (At("</")) {
                SkipPast(">");
                --depth;
            } else if (ReadNode() == Node::Failed) {
                return false;
            }
        }
        return true;
    }

    const unsigned char* s;
    const size_t n;
    const size_t limit;
    const size_t attributeLimit;
    const bool utf8AfterDeclaration;
    size_t i = 0;
    bool utf8 = false;
    bool encodingKnown = false;
    size_t depth = 0;
    size_t deepest = 0;
    size_t mostAttributes = 0;
};

} // namespace

XmlShape XmlShapeOf(std::string_view text, size_t depthLimit, size_t attributeLimit) {
    const XmlShape a = NestingScan(text, depthLimit, attributeLimit, true).Run();
    const XmlShape b = NestingScan(text, depthLimit, attributeLimit, false).Run();
    return {std::max(a.deepest, b.deepest), std::max(a.mostAttributes, b.mostAttributes)};
}
