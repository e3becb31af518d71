#pragma once
// Base64 for proxy credentials and NTLM messages. Decoding checks the text first: the decoder
// underneath takes any byte.
#include <string>
#include <string_view>

std::string EncodeBase64(std::string_view bytes);
// False (and nothing decoded) for a text outside the alphabet or of a length that is not a
// multiple of 4.
bool DecodeBase64(std::string_view text, std::string& bytes);
