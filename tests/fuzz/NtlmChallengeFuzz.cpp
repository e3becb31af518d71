// A proxy's Proxy-Authenticate value, taken as an NTLM challenge: as it comes, and as the
// Base64 form of the input's bytes.
#include "online/net/Base64Text.h"
#include "online/net/XNtlm.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string raw(reinterpret_cast<const char*>(data), size);
    uint32_t type = 0;
    uint32_t flags = 0;
    uint8_t challenge[XNtlm::ChallengeSize] = {};
    XNtlm::NTLMParseMessage(FuzzText(data, size).c_str(), &type, &flags, challenge);
    std::string value = "NTLM " + EncodeBase64(raw);
    XNtlm::NTLMParseMessage(value.c_str(), &type, &flags, challenge);
    EndFuzzInput();
    return 0;
}
