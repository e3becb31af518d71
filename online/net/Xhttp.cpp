#include "online/net/Xhttp.h"

#include "engine/core/Log.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int StatusCodeDigits = 3;
constexpr int VersionSlash = 4;

long long ParseCount(const std::string& value) {
    size_t at = value.find_first_not_of(" \t");
    if (at == std::string::npos || value[at] < '0' || value[at] > '9')
        return Xhttp::BadContentLength;
    long long count = 0;
    constexpr long long Limit = 1LL << 40;
    for (; at < value.size() && value[at] >= '0' && value[at] <= '9'; ++at) {
        count = count * 10 + (value[at] - '0');
        if (count > Limit) return Limit;
    }
    if (value.find_first_not_of(" \t", at) != std::string::npos) return Xhttp::BadContentLength;
    return count;
}

} // namespace

int Xhttp::HttpWriteMethod(char* buffer, int capacity, const char* host, int port,
                           Http_method method, int major, int minor) {
    if (!buffer || !host || capacity <= 0 || method != HTTP_METHOD_CONNECT) return -1;
    char line[1024];
    int length =
        snprintf(line, sizeof(line), "CONNECT %s:%d HTTP/%d.%d\r\n", host, port, major, minor);
    if (length < 0 || length >= static_cast<int>(sizeof(line)) || length > capacity) return -1;
    memcpy(buffer, line, static_cast<size_t>(length));
    return length;
}

int Xhttp::HttpWriteHeader(char* buffer, int capacity, const char* name, const char* value) {
    if (!buffer || !name || !value || capacity <= 0) return -1;
    int length = snprintf(buffer, static_cast<size_t>(capacity), "%s: %s\r\n", name, value);
    if (length < 0 || length >= capacity) {
        buffer[0] = '\0';
        return -1;
    }
    return length;
}

int Xhttp::HttpWriteEnd(char* buffer, int capacity) {
    if (!buffer || capacity < 2) return -1;
    buffer[0] = '\r';
    buffer[1] = '\n';
    return 2;
}

int Xhttp::ReadUntil(const char* data, int length, char character) {
    if (!data || length <= 0) return -1;
    const void* found = memchr(data, character, static_cast<size_t>(length));
    return found ? static_cast<int>(static_cast<const char*>(found) - data) : -1;
}

int Xhttp::HttpParseStatusLine(const char* data, int length, int& statusCode,
                               std::string& statusMessage) {
    int lineFeed = ReadUntil(data, length, '\n');
    if (lineFeed < 1 || data[lineFeed - 1] != '\r') return 0;
    std::string line(data, static_cast<size_t>(lineFeed - 1));
    if (line.compare(0, VersionSlash, "HTTP") != 0 || line.find('/') != VersionSlash) return 0;
    size_t blank = line.find(' ');
    if (blank == std::string::npos || line.size() < blank + 1 + StatusCodeDigits) return 0;
    size_t codeAt = blank + 1;
    int code = 0;
    for (int i = 0; i < StatusCodeDigits; ++i) {
        char digit = line[codeAt + static_cast<size_t>(i)];
        if (digit < '0' || digit > '9') return 0;
        code = code * 10 + (digit - '0');
    }
    size_t after = codeAt + StatusCodeDigits;
    if (after < line.size() && line[after] != ' ') return 0;
    statusCode = code;
    statusMessage = after < line.size() ? line.substr(after + 1) : std::string();
    return lineFeed + 1;
}

int Xhttp::HttpParseHeader(const char* data, int length, HttpHeaderMap& headers) {
    headers.clear();
    if (!data || length <= 0) return -1;
    int at = 0;
    while (at < length) {
        int lineFeed = ReadUntil(data + at, length - at, '\n');
        if (lineFeed < 0) return -1;
        int lineLength = lineFeed > 0 && data[at + lineFeed - 1] == '\r' ? lineFeed - 1 : lineFeed;
        std::string line(data + at, static_cast<size_t>(lineLength));
        at += lineFeed + 1;
        if (line.empty()) return at;
        size_t colon = line.find(':');
        if (colon == std::string::npos || colon == 0) continue;
        size_t value = line.find_first_not_of(" \t", colon + 1);
        headers.emplace(line.substr(0, colon),
                        value == std::string::npos ? std::string() : line.substr(value));
    }
    return -1;
}

int Xhttp::HttpParseContent(const char* data, int length, std::string& content) {
    if (!data || length <= 0) return 0;
    content.append(data, static_cast<size_t>(length));
    return length;
}

int Xhttp::HttpParseResponse(const char* data, int length, int& statusCode,
                             std::string& statusMessage, HttpHeaderMap& headers,
                             long long& contentLength, std::string& content) {
    contentLength = NoContentLength;
    int statusEnd = HttpParseStatusLine(data, length, statusCode, statusMessage);
    if (statusEnd <= 0) {
        LogPrintf("Xhttp::HttpParseResponse error: parse status line error!\n");
        return -1;
    }
    int headerEnd = HttpParseHeader(data + statusEnd, length - statusEnd, headers);
    int bodyStart = headerEnd < 0 ? statusEnd : statusEnd + headerEnd;
    auto found = headers.find(HttpHeaderContentLen);
    if (found != headers.end()) contentLength = ParseCount(found->second);
    if (bodyStart >= length) {
        LogPrintf("Xhttp::HttpParseResponse only received Header!\n");
        return bodyStart;
    }
    if (contentLength >= 0) HttpParseContent(data + bodyStart, length - bodyStart, content);
    return bodyStart;
}
