#include "online/platform/ZnFieldList.h"

std::vector<std::string> ZnSplitFields(const std::string& text, char delimiter) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        size_t end = text.find(delimiter, start);
        fields.push_back(text.substr(start, end == std::string::npos ? end : end - start));
        if (end == std::string::npos) return fields;
        start = end + 1;
    }
}

std::string ZnFieldAt(const std::vector<std::string>& fields, size_t index, int length) {
    return index < fields.size() ? fields[index].substr(0, length) : std::string();
}
