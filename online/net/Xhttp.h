#pragma once
// Text routines for HTTP/1.1 messages: writing request and header lines into bounded buffers
// and taking a response apart into its status line, header lines and body.
#include "online/net/HttpHeaderMap.h"

#include <string>

class Xhttp {
public:
    enum Http_method { HTTP_METHOD_CONNECT = 7 };

    static constexpr const char* HttpHeaderProxyAuthenticate = "Proxy-Authenticate";
    static constexpr const char* HttpHeaderConnection = "Connection";
    static constexpr const char* HttpHeaderProxyAuthorization = "Proxy-Authorization";
    static constexpr const char* HttpHeaderContentLen = "Content-Length";
    static constexpr const char* HttpHeaderTransferEncoding = "Transfer-Encoding";

    // Sentinel content length: the header announced none.
    static constexpr long long NoContentLength = -1;
    // A Content-Length value that is not a decimal count.
    static constexpr long long BadContentLength = -2;

    // "CONNECT host:port HTTP/major.minor\r\n" without a NUL; its length, or -1 when it does not
    // fit or the method is not CONNECT.
    static int HttpWriteMethod(char* buffer, int capacity, const char* host, int port,
                               Http_method method, int major, int minor);
    // "name: value\r\n" with a NUL behind; its length, or -1 when it does not fit.
    static int HttpWriteHeader(char* buffer, int capacity, const char* name, const char* value);
    // "\r\n"; 2, or -1 when the capacity is below 2.
    static int HttpWriteEnd(char* buffer, int capacity);
    static int ReadUntil(const char* data, int length, char character);
    // The index just after the status line, or 0 when it is malformed. A line without a reason
    // ("HTTP/1.1 200\r\n") is well formed.
    static int HttpParseStatusLine(const char* data, int length, int& statusCode,
                                   std::string& statusMessage);
    // The index just after the blank line that ends the header, or -1 when the data ends first.
    // A name met twice keeps its first value.
    static int HttpParseHeader(const char* data, int length, HttpHeaderMap& headers);
    static int HttpParseContent(const char* data, int length, std::string& content);
    // The index at which the body starts, or -1 for a malformed status line. The content length
    // is NoContentLength without the header and BadContentLength for a value that is no count.
    static int HttpParseResponse(const char* data, int length, int& statusCode,
                                 std::string& statusMessage, HttpHeaderMap& headers,
                                 long long& contentLength, std::string& content);
};
