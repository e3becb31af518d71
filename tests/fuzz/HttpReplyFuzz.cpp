// A reply as the HTTP client reads it: the status line, the header lines and the body start.
// The client's receive buffer holds no terminator after the bytes received, so the parser is
// given the input's own buffer, exactly as long as the input: a read past the end is caught.
#include "online/net/Xhttp.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int status = 0;
    std::string message;
    HttpHeaderMap headers;
    long long length = 0;
    std::string content;
    int body = Xhttp::HttpParseResponse(reinterpret_cast<const char*>(data), static_cast<int>(size),
                                        status, message, headers, length, content);
    if (body > static_cast<int>(size)) __builtin_trap();
    EndFuzzInput();
    return 0;
}
