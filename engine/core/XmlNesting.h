#pragma once
// How deeply a text's elements nest, as TinyXML's recursive parser would descend into them.
// TinyXML recurses once per element level, so a hostile file nested thousands deep overflows
// the stack; this scan walks the text without recursion first. It follows TinyXML's reading
// rules (comments, CDATA, declarations and other markup, quoted attribute values, self-closing
// tags, and the multi-byte characters it steps over whole in UTF-8 text) up to the first
// point where TinyXML itself would stop with an error.
#include <cstddef>
#include <string_view>

// The deepest element nesting, or a number above limit as soon as the scan passes it.
size_t XmlNestingDepth(std::string_view text, size_t limit);
