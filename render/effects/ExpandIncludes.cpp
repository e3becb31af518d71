#include "render/effects/ExpandIncludes.h"

#include "engine/core/FileSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Stream.h"

#include <string_view>
#include <vector>

namespace {

constexpr std::string_view Directive = "#include";

// What the files of one expansion share.
struct Expansion {
    // The files being expanded, outermost first; names compare as resource names do.
    std::vector<PooledString> chain;
    size_t bytesRead = 0;
};

// The characters between the first and the last double quote, or the whole argument.
std::string_view FileNameOf(std::string_view argument) {
    const size_t first = argument.find('"');
    const size_t last = argument.rfind('"');
    if (first == std::string_view::npos || last == first) return argument;
    return argument.substr(first + 1, last - first - 1);
}

bool IsBeingExpanded(const Expansion& expansion, const PooledString& name) {
    for (const PooledString& file : expansion.chain)
        if (file == name) return true;
    return false;
}

// The file's text up to its first zero byte; false when the file may not or cannot be read.
bool ReadIncludedFile(Expansion& expansion, const PooledString& name, std::string& text) {
    if (IsBeingExpanded(expansion, name)) {
        LogPrintf("ExpandIncludes: %s is already being expanded", name.c_str());
        return false;
    }
    if (expansion.chain.size() >= MaxIncludeDepth) {
        LogPrintf("ExpandIncludes: %s nests deeper than %zu files", name.c_str(), MaxIncludeDepth);
        return false;
    }
    FileSystem* files = FileSystem::GetInstance();
    Stream* stream = files->Open(name);
    if (!stream) return false;
    stream->Open();
    stream->Seek(0);
    const uint32_t size = stream->GetSize();
    const bool fits = size <= MaxIncludedBytes - expansion.bytesRead;
    if (fits) {
        text.resize(size);
        const int32_t read = size > 0 ? stream->Read(text.data(), size) : 0;
        text.resize(read > 0 ? size_t(read) : 0);
        const size_t zero = text.find('\0');
        if (zero != std::string::npos) text.resize(zero);
        expansion.bytesRead += size;
    } else {
        LogPrintf("ExpandIncludes: %s would read past the %zu bytes of an expansion", name.c_str(),
                  MaxIncludedBytes);
    }
    stream->Close();
    files->Close(stream);
    return fits;
}

// The expanded text, or false when a directive names a file that is not read.
bool Expand(Expansion& expansion, const std::string& source, std::string& result) {
    result.clear();
    size_t position = 0;
    for (size_t found; (found = source.find(Directive, position)) != std::string::npos;) {
        const size_t argument = found + Directive.size();
        const size_t lineFeed = source.find('\n', argument);
        const size_t lineEnd = lineFeed == std::string::npos ? source.size() : lineFeed;
        const std::string_view name =
            FileNameOf(std::string_view(source).substr(argument, lineEnd - argument));
        const PooledString file(std::string(name).c_str());
        std::string included;
        if (!ReadIncludedFile(expansion, file, included)) return false;

        expansion.chain.push_back(file);
        std::string expanded;
        if (!Expand(expansion, included, expanded)) expanded = std::move(included);
        expansion.chain.pop_back();

        result.append(source, position, found - position);
        result += expanded;
        position = lineFeed == std::string::npos ? source.size() : lineFeed + 1;
    }
    result.append(source, position, std::string::npos);
    return true;
}

} // namespace

std::string ExpandIncludes(const std::string& source) {
    Expansion expansion;
    std::string result;
    return Expand(expansion, source, result) ? result : source;
}
