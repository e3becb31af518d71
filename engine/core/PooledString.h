#pragma once
// A handle to an interned case-insensitive text. Two handles name the same thing exactly when
// they share a pool entry, so comparing names is one pointer comparison; each handle keeps the
// exact spelling it was made from.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string_view>

class PooledString {
public:
    PooledString() = default;
    PooledString(const char* text);
    PooledString(const PooledString& other);
    PooledString& operator=(const PooledString& other);
    // A move hands the share over: no count changes and no lock.
    PooledString(PooledString&& other) noexcept;
    PooledString& operator=(PooledString&& other) noexcept;
    ~PooledString();

    void Assign(const char* text);
    // The bytes from first up to last; a zero byte inside the range ends the text.
    static PooledString FromRange(const char* first, const char* last);
    static PooledString Concat(const PooledString& a, const PooledString& b);

    const char* c_str() const { return spelling ? spelling : ""; }
    const char* Canonical() const { return canonical; }
    uint32_t Length() const { return length; }
    bool IsEmpty() const { return canonical == nullptr; }
    // Whether the text equals c ignoring the case of A to Z only. A null c equals the empty
    // handle alone, as does "".
    bool EqualsNoCase(const char* c) const;
    int32_t ShareCount() const { return shareCount ? shareCount->load() : 0; }

    bool operator==(const PooledString& other) const { return canonical == other.canonical; }
    bool operator!=(const PooledString& other) const { return canonical != other.canonical; }

    static const PooledString Empty;

private:
    // Interns the bytes of the view (no terminator needed).
    static PooledString FromText(std::string_view text);
    void Release();
    void Take(PooledString& other);

    const char* canonical = nullptr;
    const char* spelling = nullptr;
    std::atomic<int32_t>* shareCount = nullptr;
    uint32_t length = 0;
};

// Containers keyed by names hash the canonical pointer.
struct PooledStringHash {
    size_t operator()(const PooledString& s) const;
};

// Case-insensitive ordering of two C strings, walking them as signed bytes.
int CompareNoCase(const char* a, const char* b);

// printf-style formatting into a per-thread 2048-byte buffer (at most 2047 characters); the
// result is overwritten by the next call on the same thread.
const char* FormatString(const char* format, ...) __attribute__((format(printf, 1, 2)));
