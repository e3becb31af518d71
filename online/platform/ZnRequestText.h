#pragma once
// A platform request text under construction: keys and values, each followed by "|". The
// protocol has no escaping, so a value holding "|" spoils the request; Add refuses it and the
// request stays refused. A second text, for the log, leaves the secret values and the user ("u")
// out.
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
    // A value that is sent but never logged: the logged text keeps the key with an empty value.
    ZnRequestText& AddSecret(const char* key, const char* value);
    // Removes the final "|", for the requests whose text ends on a value.
    ZnRequestText& DropClosing();

    // False once a value held the delimiter.
    bool IsValid() const { return valid; }
    int FunctionId() const { return functionId; }
    const std::string& Text() const { return text; }
    const char* c_str() const { return text.c_str(); }
    const std::string& Logged() const { return logged; }

private:
    void Append(const char* key, const char* value, bool secret);

    std::string text;
    std::string logged;
    int functionId;
    bool valid = true;
};
