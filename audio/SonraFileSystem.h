#pragma once
// The engine's file layer: opens a name, behind the last pushed prefix, as a plain file or as
// an entry of one mounted archive of stored entries.
#include "audio/SonraFileHandle.h"

#include <memory>
#include <string>
#include <vector>

class SonraArchive;

class SonraFileSystem {
public:
    SonraFileSystem();
    virtual ~SonraFileSystem();
    SonraFileSystem(const SonraFileSystem&) = delete;
    SonraFileSystem& operator=(const SonraFileSystem&) = delete;

    // Null when neither the archive nor the disk has the name or the mode code is unknown.
    virtual SonraFileHandle* Open(const char* name, int32_t modeCode);
    // 0, or -1 for null.
    virtual int32_t Close(SonraFileHandle* handle);
    // 0 when the archive could be read, else -1 and nothing mounted.
    virtual int32_t SetArchive(const char* path, bool lowerCase, bool stripDirectories,
                               bool archiveFirst);
    virtual int32_t PushPath(const char* prefix);
    virtual int32_t PopPath();

    const SonraArchive* GetArchive() const { return archive.get(); }

private:
    SonraFileHandle* OpenArchiveEntry(const std::string& path, int32_t modeCode);

    bool archiveFirst = false;
    std::unique_ptr<SonraArchive> archive;
    std::vector<std::string> pathStack;
};

// The file system on C stdio: installs its hooks on construction.
class SonraFileSystemStdio : public SonraFileSystem {
public:
    SonraFileSystemStdio();
};

// The singleton, created on first use.
SonraFileSystem* GetSonraFileSystem();
void DestroySonraFileSystem();
