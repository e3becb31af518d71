#pragma once
// The one way the engine reads an XML text: a TinyXML document behind a shape check. A text
// whose elements nest deeper than MaxDepth, or that has an element of more than MaxAttributes
// attributes, is refused (logged) before TinyXML sees it: it recurses once per level and
// compares each attribute with all the earlier ones of its element; the text is parsed from a copy
// that ends in zero bytes, so that TinyXML's whole-character steps over UTF-8 cannot run past its
// end.
#include <tinyxml.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

// The version in which the engine's XML elements are read; elements of another are skipped.
constexpr int32_t CurrentXmlVersion = 100;

// The element's "version" attribute read as a decimal number (text that is no number counts as
// 0); CurrentXmlVersion when the attribute is absent.
int32_t XmlVersionOf(const TiXmlElement* element);
inline bool HasCurrentXmlVersion(const TiXmlElement* element) {
    return XmlVersionOf(element) == CurrentXmlVersion;
}

class Stream;

class XmlDocument {
public:
    static constexpr size_t MaxDepth = 64;
    // Far more than any element of the game's files carries.
    static constexpr size_t MaxAttributes = 256;

    // Parses the text up to its first zero byte; false (logged with the name) when it nests too
    // deeply or carries too many attributes, true otherwise. TinyXML's own errors are left in Error
    // and ErrorDesc.
    bool Parse(std::string_view text, const char* name);
    // The same over the whole stream from its start (mapped where the stream can, else read),
    // named by the stream's name. The caller opens and closes the stream.
    bool Parse(Stream& stream);

    // True when the text was refused or TinyXML reported an error.
    bool Error() const { return refusal || document.Error(); }
    const char* ErrorDesc() const;
    const TiXmlElement* FirstChildElement(const char* value) const {
        return refusal ? nullptr : document.FirstChildElement(value);
    }
    // The first element of the document, whatever its name.
    const TiXmlElement* RootElement() const { return refusal ? nullptr : document.RootElement(); }

private:
    TiXmlDocument document;
    const char* refusal = nullptr; // why the text was refused, or null
};
