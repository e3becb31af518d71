#pragma once
// A platform request text under construction: keys and values, each followed by "|". The
// protocol has no escaping, so a value holding "|" spoils the request; Add refuses it and the
// request stays refused.
#include <cstdint>
#include <string>

class ZnRequestText {
public:
    // Starts with "f|<functionId>|i|<pgi>|".
    ZnRequestText(int functionId, uint32_t pgi);

    ZnRequestText& Add(const char* key, const char* value);
    ZnRequestText& Add(const char* key, int value);
    ZnRequestText& Add(const char* key, const std::string& value) {
        return Add(key, value.c_str());
    }

    // False once a value held the delimiter.
    bool IsValid() const { return valid; }
    int FunctionId() const { return functionId; }
    const std::string& Text() const { return text; }
    const char* c_str() const { return text.c_str(); }

private:
    std::string text;
    int functionId;
    bool valid = true;
};
