#include "engine/core/PooledString.h"

#include "engine/core/StringPool.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

const PooledString PooledString::Empty;

namespace {

constexpr size_t ScratchSize = 16384;
constexpr size_t FormatSize = 2048;
const char EmptyHashText[] = "";

// Concat joins its two spellings here; one area per thread, since file opens on the worker
// thread intern names too.
thread_local char scratch[ScratchSize];

} // namespace

PooledString::PooledString(const char* text) {
    Assign(text);
}

PooledString::PooledString(const PooledString& other) {
    *this = other;
}

PooledString& PooledString::operator=(const PooledString& other) {
    if (this == &other) return *this;
    if (other.shareCount) other.shareCount->fetch_add(1, std::memory_order_relaxed);
    Release();
    canonical = other.canonical;
    spelling = other.spelling;
    shareCount = other.shareCount;
    length = other.length;
    return *this;
}

PooledString::PooledString(PooledString&& other) noexcept {
    Take(other);
}

PooledString& PooledString::operator=(PooledString&& other) noexcept {
    if (this == &other) return *this;
    Release();
    Take(other);
    return *this;
}

PooledString::~PooledString() {
    Release();
}

void PooledString::Release() {
    if (shareCount) shareCount->fetch_sub(1, std::memory_order_acq_rel);
}

// Moves the other handle's fields and share here and leaves it empty.
void PooledString::Take(PooledString& other) {
    canonical = other.canonical;
    spelling = other.spelling;
    shareCount = other.shareCount;
    length = other.length;
    other.canonical = other.spelling = nullptr;
    other.shareCount = nullptr;
    other.length = 0;
}

void PooledString::Assign(const char* text) {
    // Intern before dropping the old share: the text may be this handle's own spelling, which a
    // purge on another thread could free once the share is gone.
    *this = text ? FromText(text) : PooledString();
}

PooledString PooledString::FromText(std::string_view text) {
    const StringPool::Interned interned = StringPool::Get().Intern(text);
    PooledString handle;
    handle.canonical = interned.canonical;
    handle.spelling = interned.spelling;
    handle.shareCount = interned.shareCount;
    handle.length = interned.length;
    return handle;
}

PooledString PooledString::FromRange(const char* first, const char* last) {
    if (!first || !last) return PooledString();
    const size_t span = last > first ? size_t(last - first) : 0;
    // A zero byte inside the range ends the text.
    return FromText(std::string_view(first, strnlen(first, span)));
}

PooledString PooledString::Concat(const PooledString& a, const PooledString& b) {
    // Spellings hold no zero bytes, so the joined text is the two spellings whole.
    const size_t total = size_t(a.length) + b.length;
    if (total < ScratchSize) {
        memcpy(scratch, a.c_str(), a.length);
        memcpy(scratch + a.length, b.c_str(), b.length);
        return FromText(std::string_view(scratch, total));
    }
    std::string joined(a.c_str(), a.length);
    joined.append(b.c_str(), b.length);
    return FromText(joined);
}

size_t PooledStringHash::operator()(const PooledString& s) const {
    const char* key = s.Canonical() ? s.Canonical() : EmptyHashText;
    return reinterpret_cast<size_t>(key);
}

bool PooledString::EqualsNoCase(const char* c) const {
    if (c == nullptr) return IsEmpty();
    const size_t n = std::strlen(c);
    if (IsEmpty()) return n == 0;
    if (length != n) return false;
    for (size_t i = 0; i < n; ++i) {
        auto fold = [](unsigned char x) { return x >= 'A' && x <= 'Z' ? x - 'A' + 'a' : x; };
        if (fold(static_cast<unsigned char>(spelling[i])) != fold(static_cast<unsigned char>(c[i])))
            return false;
    }
    return true;
}

int CompareNoCase(const char* a, const char* b) {
    for (;; ++a, ++b) {
        signed char ca = static_cast<signed char>(*a);
        signed char cb = static_cast<signed char>(*b);
        if (ca != cb) {
            if (ca >= 'A' && ca <= 'Z') ca += 32;
            if (cb >= 'A' && cb <= 'Z') cb += 32;
            if (ca != cb) return ca - cb;
        }
        if (ca == 0) return 0;
    }
}

const char* FormatString(const char* format, ...) {
    thread_local char buffer[FormatSize];
    va_list args;
    va_start(args, format);
    vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return buffer;
}
