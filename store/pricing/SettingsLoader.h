#pragma once
// Reads one settings file into the tree that owns the loader.
#include <cstdint>
#include <string>

class SettingsTree;

class SettingsLoader {
public:
    explicit SettingsLoader(SettingsTree& tree) : tree(tree) {}
    virtual ~SettingsLoader() = default;
    SettingsLoader(const SettingsLoader&) = delete;
    SettingsLoader& operator=(const SettingsLoader&) = delete;

    void Load(const std::string& filePath) {
        status = Read(filePath);
        path = filePath;
    }
    // Nonzero when the last file was read.
    int32_t GetStatus() const { return status; }
    const std::string& GetPath() const { return path; }

protected:
    virtual int32_t Read(const std::string& filePath) = 0;

    SettingsTree& tree;

private:
    int32_t status = 0;
    std::string path;
};
