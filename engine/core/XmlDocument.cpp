/*
 * Parses XML only after a scan of its shape. Both Parse overloads end in the text one, which
 * copies the text, measures nesting and attributes, and either records a refusal or hands the copy
 * to TinyXML. The recorded refusal then takes precedence over the TinyXML document in the
 * accessors.
 */
#include "engine/core/XmlDocument.h"

#include "engine/core/IntegerText.h"
#include "engine/core/Log.h"
#include "engine/core/Stream.h"
#include "engine/core/XmlNesting.h"

#include <cstring>
#include <string>

namespace {

// TinyXML may step up to three bytes past a multi-byte lead byte at the end of the text.
constexpr size_t EndPadding = 4;
// Parse compares refusal with this array by address to choose the log line, so refusal must point
// to the array itself, not to a copy of the text.
const char TooDeepDesc[] = "elements nested too deeply";
const char TooManyAttributesDesc[] = "too many attributes on one element";

} // namespace

bool XmlDocument::Parse(std::string_view text, const char* name) {
    const size_t length = strnlen(text.data(), text.size());
    std::string padded(text.data(), length);
    padded.append(EndPadding, '\0');
    const XmlShape shape =
        XmlShapeOf(std::string_view(padded.data(), length), MaxDepth, MaxAttributes);
    // The limits themselves are allowed: depth 64 passes and 65 is refused. When both limits are
    // exceeded, depth is the one reported.
    refusal = shape.deepest > MaxDepth               ? TooDeepDesc
              : shape.mostAttributes > MaxAttributes ? TooManyAttributesDesc
                                                     : nullptr;
    if (refusal) {
        if (refusal == TooDeepDesc)
            LogPrintf("XML %s: elements nested deeper than %zu, not read", name ? name : "",
                      MaxDepth);
        else
            LogPrintf("XML %s: an element with more than %zu attributes, not read",
                      name ? name : "", MaxAttributes);
        // Drops the elements of an earlier successful Parse on the same object.
        document.Clear();
        return false;
    }
    document.Parse(padded.c_str());
    return true;
}

const char* XmlDocument::ErrorDesc() const {
    return refusal ? refusal : document.ErrorDesc();
}

int32_t XmlVersionOf(const TiXmlElement* element) {
    const char* version = element->Attribute("version");
    return version ? ParseInt32(version).value_or(0) : CurrentXmlVersion;
}

bool XmlDocument::Parse(Stream& stream) {
    stream.Seek(0);
    const uint32_t size = stream.GetSize();
    const std::string name = stream.GetName().c_str();
    const char* mapped = size > 0 ? static_cast<const char*>(stream.Map(size, true)) : nullptr;
    if (mapped) {
        const bool parsed = Parse(std::string_view(mapped, size), name.c_str());
        // Unmapping is possible at once because the text was parsed from a copy.
        stream.Unmap();
        return parsed;
    }
    std::string text(size, '\0');
    const int32_t got = size > 0 ? stream.Read(text.data(), size) : 0;
    // A short read keeps only what arrived: 7 of 10 bytes leave 7 characters. A negative or zero
    // result leaves an empty text, which is still parsed.
    text.resize(got > 0 ? static_cast<size_t>(got) : 0);
    return Parse(text, name.c_str());
}
