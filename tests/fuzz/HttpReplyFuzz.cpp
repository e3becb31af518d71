// A reply as the HTTP client reads it: the status line, the header lines and the body start.
#include "online/net/Xhttp.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string reply(reinterpret_cast<const char*>(data), size);
    int status = 0;
    std::string message;
    HttpHeaderMap headers;
    long long length = 0;
    std::string content;
    int body = Xhttp::HttpParseResponse(reply.data(), static_cast<int>(reply.size()), status,
                                        message, headers, length, content);
    if (body > static_cast<int>(reply.size())) __builtin_trap();
    EndFuzzInput();
    return 0;
}
