#pragma once
// The Lua 5.1 pattern matcher of level scripts, with bounds. Scripts are untrusted, and a
// backtracking matcher runs no Lua instruction the count hook could see: so every step (each
// single-character test, each backtrack) is counted and charged to the script's budget, and the
// recursion, one level per pattern item, is capped so that no pattern reaches the end of the C
// stack. Within those bounds a match gives what 5.1's string library gives, malformed patterns
// included (the failures carry 5.1's wording).
//
// The pattern ends at its first zero byte, as 5.1 reads it (%z matches a zero). The subject is
// read as if a zero byte followed its end, which %f and %b see as 5.1 does.
#include <cstddef>
#include <cstdint>
#include <string_view>

class ScriptBounds;

class PatternMatcher {
public:
    static constexpr int MaxCaptures = 32;
    // Nested items of one match; deeper patterns fail with TooComplex. A pattern of the
    // longest length scripts may pass (ScriptLimits::maxPatternLength) nests far less.
    static constexpr int MaxDepth = 200;
    // Steps between two charges to the script's budget.
    static constexpr uint32_t ChargeChunk = 1024;
    // Steps of one matcher made without bounds (a state no host made).
    static constexpr uint64_t UnboundedStepCap = 20'000'000;
    // Capture lengths that are not lengths.
    static constexpr ptrdiff_t CaptureUnfinished = -1;
    static constexpr ptrdiff_t CapturePosition = -2;

    enum class Failure {
        None,
        EndsWithEscape,
        MissingBracket,
        MissingFrontierSet,
        Unbalanced,
        InvalidCaptureIndex,
        InvalidPatternCapture,
        UnfinishedCapture,
        TooManyCaptures,
        TooComplex,
        BudgetSpent,
    };

    struct Capture {
        const char* start = nullptr;
        ptrdiff_t length = CaptureUnfinished;
    };

    // The views must outlive the matcher; bounds may be null.
    PatternMatcher(std::string_view subject, std::string_view pattern, ScriptBounds* bounds);

    // Reads a leading '^' as the anchor, as find, match and gsub do (gmatch reads it as a byte):
    // whether there was one. Matching then starts past it.
    bool TakeAnchor();
    // Whether the pattern matches at the subject offset (at most the subject's length); End()
    // is then the match's end offset. Captures are reset first.
    bool MatchAt(size_t offset);
    size_t End() const { return size_t(matchEnd - subjectBegin); }

    // The offset of the first occurrence of the whole pattern text as plain bytes, at or after
    // offset, or npos; counted like matching.
    size_t FindPlain(size_t offset, std::string_view text);

    // Captures of the last successful match.
    int CaptureCount() const { return level; }
    const Capture& GetCapture(int index) const { return captures[index]; }
    // The subject offset of a capture's start.
    size_t CaptureOffset(int index) const { return size_t(captures[index].start - subjectBegin); }
    // Checks the capture a value is taken from, as the results and %1-%9 of a replacement do:
    // false with a failure set when it does not exist or was left open. Index 0 without
    // captures stands for the whole match.
    bool CheckCaptureValue(int index);

    bool Failed() const { return failure != Failure::None; }
    Failure GetFailure() const { return failure; }
    static const char* Describe(Failure failure);

    // Charges the steps not yet charged; false (BudgetSpent) once the budget is spent.
    bool Flush();
    uint64_t GetSteps() const { return steps; }
    int GetDeepest() const { return deepest; }

    // Whether the text holds one of the bytes that make a pattern more than plain text, up to
    // its first zero byte.
    static bool HasSpecials(std::string_view text);

private:
    const char* Match(const char* s, const char* p);
    const char* MatchItems(const char* s, const char* p);
    const char* MaxExpand(const char* s, const char* p, const char* ep);
    const char* MinExpand(const char* s, const char* p, const char* ep);
    const char* StartCapture(const char* s, const char* p, ptrdiff_t what);
    const char* EndCapture(const char* s, const char* p);
    const char* MatchBalance(const char* s, const char* p);
    const char* MatchBackReference(const char* s, char digit);
    // The end of the single-character class at p; null with a failure when it is malformed.
    const char* ClassEnd(const char* p);
    bool SingleMatch(const char* s, const char* p, const char* ep);
    static bool MatchBracketClass(unsigned char c, const char* p, const char* ec);
    // One step; false once the step bound is reached.
    bool Step(uint64_t units = 1) {
        pending += units;
        return pending < ChargeChunk || Flush();
    }
    const char* Fail(Failure why) {
        if (failure == Failure::None) failure = why;
        return nullptr;
    }

    const char* subjectBegin;
    const char* subjectEnd;
    const char* patternEnd;
    const char* itemsBegin;
    const char* matchEnd = nullptr;
    ScriptBounds* bounds;
    Failure failure = Failure::None;
    int level = 0;
    int depth = 0;
    int deepest = 0;
    uint64_t pending = 0;
    uint64_t steps = 0;
    Capture captures[MaxCaptures];
};
