#include "online/platform/ZnFieldList.h"

#include "platform/AndroidLog.h"

namespace {
const char* LogTag = "KESTRIN";
}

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
    if (index >= fields.size() || length <= 0) return std::string();
    const std::string& field = fields[index];
    if (field.size() > static_cast<size_t>(length))
        // The server's text outgrew the value it fills; its start is kept.
        __android_log_print(ANDROID_LOG_DEBUG, LogTag,
                            "reply field %d of %d characters cut to %d\n", static_cast<int>(index),
                            static_cast<int>(field.size()), length);
    return field.substr(0, length);
}
