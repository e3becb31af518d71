#include "engine/core/PooledString.h"

#include "engine/core/StringPool.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

const PooledString PooledString::Empty;

namespace {

constexpr size_t kScratchSize = 16384;
constexpr size_t kFormatSize = 2048;
const char kEmptyHashText[] = "";

// FromRange and Concat assemble their text here; one area per thread, since file opens on
// the worker thread intern names too.
thread_local char scratch[kScratchSize];

// Interns bytes that end at the first zero or at length, whichever comes first.
PooledString InternBytes(const char* bytes, size_t length) {
    const size_t textLength = strnlen(bytes, length);
    if (textLength < kScratchSize) {
        memcpy(scratch, bytes, textLength);
        scratch[textLength] = 0;
        return PooledString(scratch);
    }
    // Too long for the scratch area: assemble on the heap instead of overrunning.
    return PooledString(std::string(bytes, textLength).c_str());
}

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

PooledString::~PooledString() {
    Release();
}

void PooledString::Release() {
    if (shareCount) shareCount->fetch_sub(1, std::memory_order_acq_rel);
}

void PooledString::Assign(const char* text) {
    // Intern before dropping the old share: the text may be this handle's own spelling, which a
    // purge on another thread could free once the share is gone.
    const StringPool::Interned interned = StringPool::Get().Intern(text);
    Release();
    canonical = interned.canonical;
    spelling = interned.spelling;
    shareCount = interned.shareCount;
    length = interned.length;
}

PooledString PooledString::FromRange(const char* first, const char* last) {
    if (!first || !last) return PooledString();
    return InternBytes(first, last > first ? size_t(last - first) : 0);
}

PooledString PooledString::Concat(const PooledString& a, const PooledString& b) {
    const size_t total = size_t(a.length) + b.length;
    if (total < kScratchSize) {
        memcpy(scratch, a.c_str(), a.length);
        memcpy(scratch + a.length, b.c_str(), b.length);
        scratch[total] = 0;
        return PooledString(scratch);
    }
    std::string joined(a.c_str(), a.length);
    joined.append(b.c_str(), b.length);
    return InternBytes(joined.data(), joined.size());
}

size_t PooledStringHash::operator()(const PooledString& s) const {
    const char* key = s.Canonical() ? s.Canonical() : kEmptyHashText;
    return reinterpret_cast<size_t>(key);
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
    thread_local char buffer[kFormatSize];
    va_list args;
    va_start(args, format);
    vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return buffer;
}
