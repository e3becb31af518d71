#pragma once
// The path functions that the file streams and the file system share. Only the bytes A..Z ever
// change case.
#include "engine/core/PooledString.h"

// The directory part as written, the file name (after the last "/") lower-cased: resource files
// are stored under lower-case names. An empty path gives the empty handle.
PooledString NormalizePath(const PooledString& path);
// stat of the path as given succeeds.
bool FileExists(const PooledString& path);
// The path, less one trailing "/" or "\", names a directory. False for an empty path.
bool IsDirectory(const PooledString& path);
// Removes the file at the normalised path.
bool DeleteFile(const PooledString& path);
// A name from data that becomes part of a path: neither absolute ("/" or "\\" first) nor
// holding "..".
bool IsSafeResourceName(const PooledString& name);
