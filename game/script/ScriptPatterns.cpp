/*
 * Runs a pattern by recursive backtracking straight over its bytes, with no compile step. MatchAt
 * enters Match, which counts nesting and hands over to MatchItems; that loops over the items and
 * goes back into Match where an alternative may have to be undone. Each of these returns the end
 * of the match in the subject, or null. Null means either no match here or a failure, and since
 * the first failure sticks, callers ask Failed() before they try another alternative. Work is
 * counted through Step, which charges the budget in chunks, and a remainder below one chunk stays
 * pending until Flush.
 */
#include "game/script/ScriptPatterns.h"

#include "game/script/ScriptBounds.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr char Escape = '%';
// Bytes of a set scanned for the cost of one step.
constexpr ptrdiff_t SetBytesPerStep = 8;
// Bytes compared or searched for the cost of one step.
constexpr size_t ComparedBytesPerStep = 64;

// The C locale's character classes, so that a script matches the same on every device.
bool IsUpper(unsigned char c) {
    return c >= 'A' && c <= 'Z';
}
bool IsLower(unsigned char c) {
    return c >= 'a' && c <= 'z';
}
bool IsAlpha(unsigned char c) {
    return IsUpper(c) || IsLower(c);
}
bool IsDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}
bool IsAlnum(unsigned char c) {
    return IsAlpha(c) || IsDigit(c);
}
bool IsControl(unsigned char c) {
    return c < 0x20 || c == 0x7f;
}
// The range from '\t' to '\r' takes in tab, newline, vertical tab, form feed and carriage return.
bool IsSpace(unsigned char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
bool IsPunct(unsigned char c) {
    return c > ' ' && c < 0x7f && !IsAlnum(c);
}
bool IsHexDigit(unsigned char c) {
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
unsigned char ToLower(unsigned char c) {
    return IsUpper(c) ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

// Whether c is in the class %cl; a letter that names no class, and any other byte, stands for
// itself.
bool MatchClass(unsigned char c, unsigned char cl) {
    bool in = false;
    switch (ToLower(cl)) {
    case 'a':
        in = IsAlpha(c);
        break;
    case 'c':
        in = IsControl(c);
        break;
    case 'd':
        in = IsDigit(c);
        break;
    case 'l':
        in = IsLower(c);
        break;
    case 'p':
        in = IsPunct(c);
        break;
    case 's':
        in = IsSpace(c);
        break;
    case 'u':
        in = IsUpper(c);
        break;
    case 'w':
        in = IsAlnum(c);
        break;
    case 'x':
        in = IsHexDigit(c);
        break;
    case 'z':
        in = c == 0;
        break;
    default:
        // Returns before the inversion below, so %Q matches just 'Q' instead of everything but it.
        return cl == c;
    }
    // An upper-case letter negates its class: for %D, '7' gives in = true and the result false.
    return IsUpper(cl) ? !in : in;
}

} // namespace

// find gives npos, the largest size_t, when there is no zero byte, so min then keeps the full
// size. A four-byte pattern "ab\0c" ends after "ab".
PatternMatcher::PatternMatcher(std::string_view subject, std::string_view pattern,
                               ScriptBounds* bounds)
    : subjectBegin(subject.data()), subjectEnd(subject.data() + subject.size()),
      patternEnd(pattern.data() + std::min(pattern.size(), pattern.find('\0'))),
      itemsBegin(pattern.data()), bounds(bounds) {}

// Moves the start of the items for good, so call it once before matching: on "^^a" a second call
// would take the second '^' too.
bool PatternMatcher::TakeAnchor() {
    if (itemsBegin == patternEnd || *itemsBegin != '^') return false;
    ++itemsBegin;
    return true;
}

// Resets the captures and the depth but not a failure: once one is set, every later call returns
// false at once. The offset is not checked.
bool PatternMatcher::MatchAt(size_t offset) {
    level = 0;
    depth = 0;
    matchEnd = Match(subjectBegin + offset, itemsBegin);
    return matchEnd != nullptr;
}

// The offset must not exceed the subject's length, or the subtraction below wraps. npos also comes
// back when the budget runs out; Failed() tells the two apart.
size_t PatternMatcher::FindPlain(size_t offset, std::string_view text) {
    const size_t length = size_t(subjectEnd - subjectBegin);
    if (text.empty()) return offset;
    if (text.size() > length - offset) return std::string_view::npos;
    // The last offset where the text still fits.
    const char* last = subjectEnd - text.size();
    const char* from = subjectBegin + offset;
    while (from <= last) {
        const auto* hit =
            static_cast<const char*>(std::memchr(from, text[0], size_t(last - from) + 1));
        // Charged before the comparison, for the bytes searched and the text's length: 130 bytes
        // searched for a 10-byte text cost 1 + 2 + 0 = 3 steps.
        const size_t scanned = size_t((hit ? hit : last) - from);
        if (!Step(1 + scanned / ComparedBytesPerStep + text.size() / ComparedBytesPerStep))
            return std::string_view::npos;
        if (!hit) break;
        // memchr has already matched the first byte, so a one-byte text compares nothing more
        // here.
        if (std::memcmp(hit + 1, text.data() + 1, text.size() - 1) == 0)
            return size_t(hit - subjectBegin);
        from = hit + 1;
    }
    return std::string_view::npos;
}

bool PatternMatcher::CheckCaptureValue(int index) {
    // A position capture passes, as its length is -2 and not CaptureUnfinished.
    if (index >= level) {
        if (index == 0) return true;
        Fail(Failure::InvalidCaptureIndex);
        return false;
    }
    if (captures[index].length != CaptureUnfinished) return true;
    Fail(Failure::UnfinishedCapture);
    return false;
}

const char* PatternMatcher::Describe(Failure failure) {
    switch (failure) {
    case Failure::None:
        return "no failure";
    case Failure::EndsWithEscape:
        return "malformed pattern (ends with '%')";
    case Failure::MissingBracket:
        return "malformed pattern (missing ']')";
    case Failure::MissingFrontierSet:
        return "missing '[' after '%f' in pattern";
    case Failure::Unbalanced:
        return "unbalanced pattern";
    case Failure::InvalidCaptureIndex:
        return "invalid capture index";
    case Failure::InvalidPatternCapture:
        return "invalid pattern capture";
    case Failure::UnfinishedCapture:
        return "unfinished capture";
    case Failure::TooManyCaptures:
        return "too many captures";
    case Failure::TooComplex:
        return "pattern too complex";
    case Failure::BudgetSpent:
        return "pattern matching ran past the script budget";
    }
    return "unknown failure";
}

// Returns false after any failure, without charging. Otherwise the pending steps move to the total
// first, so that none is charged twice.
bool PatternMatcher::Flush() {
    if (Failed()) return false;
    steps += pending;
    const uint64_t units = pending;
    pending = 0;
    const bool within = bounds ? bounds->ChargeWork(units) : steps <= UnboundedStepCap;
    if (!within) Fail(Failure::BudgetSpent);
    return within;
}

bool PatternMatcher::HasSpecials(std::string_view text) {
    const std::string_view plain = text.substr(0, text.find('\0'));
    // ')' and ']' are not in the list, so "a)" counts as plain text.
    return plain.find_first_of("^$*+?.([%-") != std::string_view::npos;
}

// One nesting level: the items from p on, at s. The tail of the pattern is matched in a loop
// where 5.1's matcher goes on without a choice to come back to.
const char* PatternMatcher::Match(const char* s, const char* p) {
    if (Failed()) return nullptr;
    if (depth == MaxDepth) return Fail(Failure::TooComplex);
    if (!Step()) return nullptr;
    // MatchItems has many returns; keeping it apart gives this counter one way out, so depth is
    // balanced after each success or failure.
    ++depth;
    deepest = std::max(deepest, depth);
    const char* result = MatchItems(s, p);
    --depth;
    return result;
}

const char* PatternMatcher::MatchItems(const char* s, const char* p) {
    for (;;) {
        if (p == patternEnd) return s;
        const bool hasNext = p + 1 < patternEnd;
        switch (*p) {
        case '(':
            if (hasNext && p[1] == ')') return StartCapture(s, p + 2, CapturePosition);
            return StartCapture(s, p + 1, CaptureUnfinished);
        case ')':
            return EndCapture(s, p + 1);
        case '$':
            // '$' is an anchor just as the last byte of the pattern; elsewhere it goes on below
            // and matches itself.
            if (!hasNext) return s == subjectEnd ? s : nullptr;
            break;
        case Escape:
            if (!hasNext) break; // ClassEnd reports it
            if (p[1] == 'b') {
                s = MatchBalance(s, p + 2);
                if (!s) return nullptr;
                // Past "%b" and its two delimiters, which MatchBalance has checked are there.
                p += 4;
                continue;
            }
            if (p[1] == 'f') {
                // A frontier takes no subject bytes: s stays put. With "%f[%a]" on "1ab", offset 1
                // passes since '1' is outside the set and 'a' inside; offset 2 fails since 'a'
                // comes before it.
                p += 2;
                if (p == patternEnd || *p != '[') return Fail(Failure::MissingFrontierSet);
                const char* ep = ClassEnd(p);
                if (!ep || !Step(1 + (ep - p) / SetBytesPerStep)) return nullptr;
                const auto previous = static_cast<unsigned char>(s == subjectBegin ? '\0' : s[-1]);
                const auto current = static_cast<unsigned char>(s < subjectEnd ? *s : '\0');
                if (MatchBracketClass(previous, p, ep - 1) ||
                    !MatchBracketClass(current, p, ep - 1))
                    return nullptr;
                p = ep;
                continue;
            }
            if (IsDigit(static_cast<unsigned char>(p[1]))) {
                s = MatchBackReference(s, p[1]);
                if (!s) return nullptr;
                p += 2;
                continue;
            }
            break;
        default:
            break;
        }
        // A single-character class, maybe with a quantifier.
        const char* ep = ClassEnd(p);
        if (!ep) return nullptr;
        const bool matched = s < subjectEnd && SingleMatch(s, p, ep);
        // A spent budget makes SingleMatch return false too, and must not be taken for a mismatch
        // that '?', '*' or '-' could get over.
        if (Failed()) return nullptr;
        if (ep < patternEnd) {
            switch (*ep) {
            case '?':
                // Tries with the byte first, then without it. "a?ab" on "ab" takes 'a', fails on
                // 'b', and then matches from the first byte with the item left out.
                if (matched) {
                    const char* result = Match(s + 1, ep + 1);
                    if (result || Failed()) return result;
                }
                p = ep + 1;
                continue;
            case '*':
                return MaxExpand(s, p, ep);
            case '+':
                return matched ? MaxExpand(s + 1, p, ep) : nullptr;
            case '-':
                return MinExpand(s, p, ep);
            default:
                break;
            }
        }
        // An item without a quantifier advances in the loop, so a long run of plain bytes uses one
        // nesting level.
        if (!matched) return nullptr;
        ++s;
        p = ep;
    }
}

// Takes as many bytes as it can, then gives them back one at a time. "a*ab" on "aaab" counts 3,
// fails there, and matches with 2.
const char* PatternMatcher::MaxExpand(const char* s, const char* p, const char* ep) {
    size_t count = 0;
    while (s + count < subjectEnd && SingleMatch(s + count, p, ep)) ++count;
    if (Failed()) return nullptr;
    for (;;) {
        const char* result = Match(s + count, ep + 1);
        if (result || Failed() || count == 0) return result;
        --count;
    }
}

// Tries the rest of the pattern before taking each byte: "a-b" on "aab" fails at offsets 0 and 1
// and matches at 2.
const char* PatternMatcher::MinExpand(const char* s, const char* p, const char* ep) {
    for (;;) {
        const char* result = Match(s, ep + 1);
        if (result || Failed()) return result;
        if (s < subjectEnd && SingleMatch(s, p, ep))
            ++s;
        else
            return nullptr;
    }
}

const char* PatternMatcher::StartCapture(const char* s, const char* p, ptrdiff_t what) {
    if (level >= MaxCaptures) return Fail(Failure::TooManyCaptures);
    captures[level] = {s, what};
    ++level;
    const char* result = Match(s, p);
    // The slot is freed on a mismatch, so another alternative can reuse it; on success level stays
    // raised and becomes the capture count.
    if (!result) --level;
    return result;
}

// Closes the innermost open capture, skipping closed and position ones: in "(a(b))" the first ')'
// closes index 1, the second index 0. If the rest does not match, the capture is opened again for
// the next alternative.
const char* PatternMatcher::EndCapture(const char* s, const char* p) {
    int open = level - 1;
    while (open >= 0 && captures[open].length != CaptureUnfinished) --open;
    if (open < 0) return Fail(Failure::InvalidPatternCapture);
    captures[open].length = s - captures[open].start;
    const char* result = Match(s, p);
    if (!result) captures[open].length = CaptureUnfinished;
    return result;
}

const char* PatternMatcher::MatchBalance(const char* s, const char* p) {
    if (p + 1 >= patternEnd) return Fail(Failure::Unbalanced);
    if (s >= subjectEnd || *s != p[0]) return nullptr;
    const char open = p[0];
    const char close = p[1];
    const char* from = s;
    int nesting = 1;
    while (++s < subjectEnd) {
        // The closing byte is tested first, so when both delimiters are equal the second one ends
        // the match. "%b()" on "(a(b)c)d" nests 1, 2, 1, 0 and ends at offset 7.
        if (*s == close) {
            if (--nesting == 0) {
                return Step(1 + size_t(s - from) / ComparedBytesPerStep) ? s + 1 : nullptr;
            }
        } else if (*s == open) {
            ++nesting;
        }
    }
    // A scan that finds no partner has read the rest of the subject and is charged as well.
    Step(1 + size_t(s - from) / ComparedBytesPerStep);
    return nullptr;
}

const char* PatternMatcher::MatchBackReference(const char* s, char digit) {
    // %1 is index 0; %0 gives -1 and fails.
    const int index = digit - '1';
    if (index < 0 || index >= level || captures[index].length == CaptureUnfinished)
        return Fail(Failure::InvalidCaptureIndex);
    // A position capture has no text and matches nothing, as in 5.1.
    const ptrdiff_t length = captures[index].length;
    if (length < 0 || subjectEnd - s < length) return nullptr;
    if (!Step(1 + size_t(length) / ComparedBytesPerStep)) return nullptr;
    return std::memcmp(captures[index].start, s, size_t(length)) == 0 ? s + length : nullptr;
}

// Needs p before the pattern's end. In "[]a]" the first ']' is consumed before the closing test,
// so the set ends at the second.
const char* PatternMatcher::ClassEnd(const char* p) {
    const char first = *p++;
    if (first == Escape) {
        if (p == patternEnd) return Fail(Failure::EndsWithEscape);
        return p + 1;
    }
    if (first != '[') return p;
    if (p < patternEnd && *p == '^') ++p;
    // The first byte of a set belongs to it even when it is ']'.
    for (;;) {
        if (p == patternEnd) return Fail(Failure::MissingBracket);
        const char c = *p++;
        // The escaped byte is skipped, so the first ']' of "[%]]" does not close the set.
        if (c == Escape && p < patternEnd) ++p;
        if (p < patternEnd && *p == ']') return p + 1;
    }
}

// Reads *s, so callers first check that s is before the subject's end. A 20-byte set costs 1 + 2 =
// 3 steps.
bool PatternMatcher::SingleMatch(const char* s, const char* p, const char* ep) {
    const auto c = static_cast<unsigned char>(*s);
    switch (*p) {
    case '.':
        return Step();
    case Escape:
        return Step() && MatchClass(c, static_cast<unsigned char>(p[1]));
    case '[':
        return Step(1 + (ep - p) / SetBytesPerStep) && MatchBracketClass(c, p, ep - 1);
    default:
        return Step() && static_cast<unsigned char>(*p) == c;
    }
}

// The set from the '[' at p to the ']' at ec.
bool PatternMatcher::MatchBracketClass(unsigned char c, const char* p, const char* ec) {
    bool in = true;
    if (p[1] == '^') {
        in = false;
        ++p;
    }
    while (++p < ec) {
        if (*p == Escape) {
            ++p;
            if (MatchClass(c, static_cast<unsigned char>(*p))) return in;
        } else if (p[1] == '-' && p + 2 < ec) {
            // A range needs a byte between '-' and the closing bracket, so in "[a-]" both 'a' and
            // '-' stand for themselves.
            p += 2;
            if (static_cast<unsigned char>(p[-2]) <= c && c <= static_cast<unsigned char>(*p))
                return in;
        } else if (static_cast<unsigned char>(*p) == c) {
            return in;
        }
    }
    return !in;
}
