#pragma once
// "#include" lines in shader sources: OpenGL ES 2.0 compilers do not know the directive, so each
// one is replaced by the text of the file it names, found through the mounted file system.
#include <cstddef>
#include <string>

// The nesting bound: a file this many files deep may include no further file.
constexpr size_t MaxIncludeDepth = 16;
// The bytes one expansion may read from included files, together, so that files that include
// each other many times over cannot grow the text without end.
constexpr size_t MaxIncludedBytes = 4u << 20;

// Replaces every "#include" line (from the directive to its line feed, which goes too) by the
// expanded text of the file it names: the characters between the first and the last double
// quote of the rest of the line, or that whole rest when it holds fewer than two. The search
// goes on after the inserted text. When a named file opens nothing, or is already being expanded
// on the way to this directive, or lies deeper than MaxIncludeDepth, or would read past
// MaxIncludedBytes, the source comes back exactly as passed in, earlier expansions undone; an
// including source then goes on with that text. Uses no scratch buffer.
std::string ExpandIncludes(const std::string& source);
