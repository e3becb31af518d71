/*
 * Hashes the demo's output files at any depth below a folder and compares the result with a list
 * kept as text. DigestsOfRun builds the list from disk, WriteDigestFile and ReadDigestFile carry
 * it to and from the text file, and DigestChanges sets two lists side by side. Keys are paths
 * relative to the output folder, so lists made from different folders can be compared, and the
 * map's order keeps the written lines sorted by path.
 */
#include "tests/demo/DemoDigests.h"

#include <nettle/sha2.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Two hex digits for each of the digest's 32 bytes, so 64 characters.
constexpr size_t HexDigestLength = 2 * SHA256_DIGEST_SIZE;
constexpr size_t ReadChunk = 1 << 16;

// What the host writes into a run's folder: frame_NNNN.png and audio.wav.
bool IsDemoOutput(const std::filesystem::path& file) {
    const std::string name = file.filename().string();
    return name == "audio.wav" || (name.starts_with("frame_") && file.extension() == ".png");
}

std::string Sha256Hex(const std::filesystem::path& file) {
    sha256_ctx context;
    sha256_init(&context);
    std::ifstream in(file, std::ios::binary);
    std::vector<char> chunk(ReadChunk);
    // The last read usually comes up short and fails the stream, but gcount still tells how many
    // bytes arrived. A file of 100000 bytes is hashed as 65536 and then 34464.
    while (in) {
        in.read(chunk.data(), std::streamsize(chunk.size()));
        sha256_update(&context, size_t(in.gcount()), reinterpret_cast<uint8_t*>(chunk.data()));
    }
    uint8_t digest[SHA256_DIGEST_SIZE];
    sha256_digest(&context, SHA256_DIGEST_SIZE, digest);
    static const char Hex[] = "0123456789abcdef";
    std::string hex;
    for (uint8_t byte : digest) {
        // The high half goes first, so the byte 0xa7 becomes "a7". Digests are compared as text,
        // which makes the lower case part of the format.
        hex += Hex[byte >> 4];
        hex += Hex[byte & 0xf];
    }
    return hex;
}

} // namespace

DigestList DigestsOfRun(const std::string& outFolder) {
    DigestList digests;
    // With an error code the walk ends instead of throwing; a folder that does not exist gives an
    // empty list.
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(outFolder, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
        if (it->is_regular_file() && IsDemoOutput(it->path()))
            digests[std::filesystem::relative(it->path(), outFolder).string()] =
                Sha256Hex(it->path());
    return digests;
}

bool ReadDigestFile(const std::string& path, DigestList& digests, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = path + " cannot be opened";
        return false;
    }
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string hex, file;
        if (!(fields >> hex >> file) || hex.size() != HexDigestLength) {
            error = path + ":" + std::to_string(number) + ": not a \"HEX  PATH\" line";
            return false;
        }
        // A path listed twice keeps its later digest.
        digests[file] = hex;
    }
    return true;
}

bool WriteDigestFile(const std::string& path, const DigestList& digests, std::string& error) {
    std::ofstream out(path);
    out << "# sha256 of every frame and audio.wav the demo writes, by path under its output\n"
           "# folder; scripts/bless-demo rewrites it from a run.\n";
    for (const auto& [file, hex] : digests) out << hex << "  " << file << "\n";
    // A stream that failed to open stays failed through the writes, so this test also reports a
    // path that could not be opened.
    if (!out) {
        error = path + " cannot be written";
        return false;
    }
    return true;
}

std::vector<std::string> DigestChanges(const DigestList& kept, const DigestList& run) {
    std::vector<std::string> changes;
    for (const auto& [file, hex] : kept) {
        const auto now = run.find(file);
        if (now == run.end())
            changes.push_back(file + ": not written by the run");
        else if (now->second != hex)
            changes.push_back(file + ": changed (" + now->second + ", kept " + hex + ")");
    }
    // The first pass sees only kept files; this second one finds those that the run alone has.
    for (const auto& [file, hex] : run)
        if (!kept.contains(file)) changes.push_back(file + ": new (" + hex + ")");
    return changes;
}
