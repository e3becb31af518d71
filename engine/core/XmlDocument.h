#pragma once
// The one way the engine reads an XML text: a TinyXML document behind a nesting check. A text
// whose elements nest deeper than MaxDepth is refused (logged) before TinyXML, which recurses
// once per level, sees it; the text is parsed from a copy that ends in zero bytes, so that
// TinyXML's whole-character steps over UTF-8 cannot run past its end.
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

    // Parses the text up to its first zero byte; false (logged with the name) when it nests too
    // deeply, true otherwise. TinyXML's own errors are left in Error and ErrorDesc.
    bool Parse(std::string_view text, const char* name);
    // The same over the whole stream from its start (mapped where the stream can, else read),
    // named by the stream's name. The caller opens and closes the stream.
    bool Parse(Stream& stream);

    // True when the text was refused or TinyXML reported an error.
    bool Error() const { return refused || document.Error(); }
    const char* ErrorDesc() const;
    const TiXmlElement* FirstChildElement(const char* value) const {
        return refused ? nullptr : document.FirstChildElement(value);
    }
    // The first element of the document, whatever its name.
    const TiXmlElement* RootElement() const { return refused ? nullptr : document.RootElement(); }

private:
    TiXmlDocument document;
    bool refused = false;
};
