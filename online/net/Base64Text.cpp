/*
 * Encodes and decodes through gloox, letting a text reach the decoder only when it consists of
 * whole groups of four alphabet characters, with at most two '=' at the end.
 */
#include "online/net/Base64Text.h"

#include <gloox/base64.h>

namespace {

constexpr size_t Quantum = 4;
constexpr size_t MaxPadding = 2;

bool IsAlphabet(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
           c == '/';
}

} // namespace

std::string EncodeBase64(std::string_view bytes) {
    return gloox::Base64::encode64(std::string(bytes));
}

bool DecodeBase64(std::string_view text, std::string& bytes) {
    if (text.size() % Quantum != 0) return false;
    size_t padding = 0;
    while (padding < text.size() && padding < MaxPadding && text[text.size() - 1 - padding] == '=')
        ++padding;
    // Any '=' before the padding fails: "a=b=" has padding 1 and is refused at index 1. An empty
    // text passes.
    for (size_t i = 0; i + padding < text.size(); ++i) {
        if (!IsAlphabet(text[i])) return false;
    }
    bytes = gloox::Base64::decode64(std::string(text));
    return true;
}
