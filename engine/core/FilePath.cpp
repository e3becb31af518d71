/*
 * Copies a pooled path into a plain string, edits the copy and asks the C library about the
 * result. DeleteFile goes through NormalizePath and so targets the same lower-cased file name that
 * a FileStream opens, while the existence and directory tests keep the case they are given.
 */
#include "engine/core/FilePath.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>

PooledString NormalizePath(const PooledString& path) {
    if (path.IsEmpty()) return PooledString::Empty;
    std::string text(path.c_str(), path.Length());
    const size_t slash = text.rfind('/');
    // Starting on the slash itself changes nothing, since only A..Z are touched.
    // "Save/Data/Foo.TXT" becomes "Save/Data/foo.txt"; without a slash the whole text is lowered.
    for (size_t i = slash == std::string::npos ? 0 : slash; i < text.size(); ++i)
        if (text[i] >= 'A' && text[i] <= 'Z') text[i] = char(text[i] + ('a' - 'A'));
    return PooledString(text.c_str());
}

bool FileExists(const PooledString& path) {
    struct stat status;
    return stat(path.c_str(), &status) == 0;
}

bool IsDirectory(const PooledString& path) {
    if (path.IsEmpty() || path.Length() == 0) return false;
    std::string text(path.c_str(), path.Length());
    // The root "/" stays itself.
    if (text.size() > 1 && (text.back() == '/' || text.back() == '\\')) text.pop_back();
    struct stat status;
    return stat(text.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool DeleteFile(const PooledString& path) {
    const PooledString normalized = NormalizePath(path);
    return !normalized.IsEmpty() && remove(normalized.c_str()) == 0;
}

bool IsSafeResourceName(const PooledString& name) {
    const char* text = name.c_str();
    if (text[0] == '/' || text[0] == '\\') return false;
    return strstr(text, "..") == nullptr;
}
