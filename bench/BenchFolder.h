#pragma once
// A fresh folder under the system's temporary folder for a benchmark's files, removed with
// everything in it when the object goes. When none can be made the path stays empty and the
// benchmark's own writes fail: a benchmark reports, it never stops the run.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

struct BenchFolder {
    BenchFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tarnwick-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~BenchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;

    std::string path;
};
