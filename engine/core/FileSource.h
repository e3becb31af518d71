#pragma once
// A mounted folder: hands out streams by bare file name. Names are pooled strings, so every
// lookup is case-insensitive.
#include "engine/core/PooledString.h"
#include "engine/core/Stream.h"

#include <cstdint>
#include <vector>

class FileSource {
public:
    virtual ~FileSource() = default;

    // A new, closed stream over the named file, or null; the caller opens it and hands it back
    // with CloseStream.
    virtual Stream* Open(const PooledString& name) = 0;
    // Takes back and destroys a stream that this source handed out; false for any other.
    virtual bool CloseStream(Stream* stream) = 0;
    // Reads the folder again.
    virtual void Rescan() = 0;
    // The names whose extension is the filter; every name for "" or "*".
    virtual std::vector<PooledString> ListFiles(const PooledString& filter) = 0;
    virtual int32_t GetFileCount() = 0;
    virtual PooledString GetPath() = 0;
    virtual PooledString GetPattern() = 0;
    virtual bool Exists(const PooledString& name) = 0;
};
