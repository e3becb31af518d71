/*
 * Keeps the names per event type in an ordered map and builds the text from it on demand; SaveFile
 * writes exactly what Text returns.
 */
#include "tools/lib/EventParametersWriter.h"

#include <cstdio>
#include <stdexcept>

void EventParametersWriter::Set(int32_t eventType, const std::vector<std::string>& names) {
    // Every name is checked before the map is touched, so a rejected list leaves the type's
    // earlier names in place.
    for (const std::string& name : names) {
        if (name.find_first_of(";|") != std::string::npos)
            throw std::invalid_argument("the parameter name \"" + name +
                                        "\" holds a separator (';' or '|')");
    }
    types[eventType] = names;
}

std::string EventParametersWriter::Text() const {
    // Type 7 with a and b, then type 9 with no names, give "7;a;b|9;".
    std::string text;
    for (const auto& [type, names] : types) {
        if (!text.empty()) text += '|';
        // "type;" with no names reads back as an empty list; a bare "type" would not.
        text += std::to_string(type) + ';';
        for (size_t i = 0; i < names.size(); ++i) text += (i ? ";" : "") + names[i];
    }
    return text;
}

bool EventParametersWriter::SaveFile(const std::string& path) const {
    FILE* file = fopen(path.c_str(), "wb");
    if (!file) return false;
    const std::string text = Text();
    const bool written = fwrite(text.data(), 1, text.size(), file) == text.size();
    // fclose runs even after a short write, and its own result counts because buffered bytes may
    // fail to reach the file only here.
    return fclose(file) == 0 && written;
}
