#pragma once
// A text wrapped into lines by TextRenderer::WrapText: where each line ends, how tall it is, and
// the scroll and page state its caller changes directly.
#include <cstdint>

struct TextLayout {
    static constexpr int32_t MaxLines = 100;
    static constexpr int32_t LastLine = -1;
    static constexpr int32_t NotPaged = -1;

    int32_t scrollOffset = 0;
    int32_t totalHeight = 0;
    int32_t lineCount = 0;
    int32_t firstLine = NotPaged;
    int32_t linesPerPage = 0;
    int32_t pageHeight = 0;
    int32_t pageCount = 0;
    int32_t paged = 0;
    // Byte offset where line i + 1 begins; the last line's entry is LastLine. Lines past the
    // table's end stay on its last line.
    int32_t lineEnds[MaxLines] = {};
    int32_t lineHeights[MaxLines] = {};
};
