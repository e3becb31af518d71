/*
 * Claims a uniquely named directory, builds paths inside it and deletes the tree on destruction.
 */
#include "tests/support/TempDir.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tarnwick-XXXXXX").string();
    // mkdtemp overwrites the X characters in pattern's own buffer, so the real name exists only
    // after this call succeeds.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path = pattern;
}

TempDir::~TempDir() {
    // Taking an error_code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

std::string TempDir::File(const std::string& name) const {
    return path + "/" + name;
}

std::string TempDir::Write(const std::string& name, const std::string& bytes) const {
    const std::string full = File(name);
    std::filesystem::create_directories(std::filesystem::path(full).parent_path());
    FILE* file = fopen(full.c_str(), "wb");
    if (!file) throw std::runtime_error("cannot write " + full);
    fwrite(bytes.data(), 1, bytes.size(), file);
    fclose(file);
    return full;
}
