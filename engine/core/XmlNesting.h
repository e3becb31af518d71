#pragma once
// How deeply a text's elements nest, as TinyXML's recursive parser would descend into them.
// TinyXML recurses once per element level, so a hostile file nested thousands deep overflows
// the stack; this scan walks the text without recursion first. It follows TinyXML's reading
// rules (comments, CDATA, declarations and other markup, quoted attribute values, self-closing
// tags, and the multi-byte characters it steps over whole in UTF-8 text) up to the first
// point where TinyXML itself would stop with an error. It also counts each element's
// attributes: TinyXML checks every new attribute against all the earlier ones of its element,
// so thousands of them take quadratic time.
#include <cstddef>
#include <cstdint>
#include <string_view>

// The scan stops as soon as either figure passes its limit.
struct XmlShape {
    size_t deepest = 0;        // the deepest element nesting
    size_t mostAttributes = 0; // the most attributes of one element
};
XmlShape XmlShapeOf(std::string_view text, size_t depthLimit, size_t attributeLimit);

// The deepest element nesting, or a number above limit as soon as the scan passes it.
inline size_t XmlNestingDepth(std::string_view text, size_t limit) {
    return XmlShapeOf(text, limit, SIZE_MAX).deepest;
}
