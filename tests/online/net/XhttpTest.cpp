/*
 * Feeds literal text to the HTTP parsing and writing helpers and to the chunked decoder, with no
 * socket involved. Parsers are checked for the offset they return as well as for the values they
 * fill in, since callers continue reading from that offset. Writers are checked at the exact
 * buffer size where they stop fitting. The decoder gets the same stream cut at every piece size,
 * because a network read may end anywhere.
 */
#include "online/net/Xhttp.h"
#include "online/net/ChunkedBodyDecoder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Folds both results into one number: the code when the parser consumed a line, otherwise the
// negated return value. A refused line is expected to return 0, so a parser that returned -1 would
// show up here as 1.
int Status(const std::string& line, std::string& message) {
    int code = -1;
    int end = Xhttp::HttpParseStatusLine(line.data(), static_cast<int>(line.size()), code, message);
    return end > 0 ? code : -end;
}

TEST(Xhttp, StatusLines) {
    struct Case {
        std::string line;
        int code;
        const char* message;
    };
    for (const Case& c :
         std::vector<Case>{{"HTTP/1.1 407 Proxy Authentication Required\r\n", 407,
                            "Proxy Authentication Required"},
                           {"HTTP/1.1 200\r\n", 200, ""},
                           {"HTTP/1.0 404 Not Found\r\nServer: x y\r\n", 404, "Not Found"},
                           // Malformed: no code within the line, no LF, not HTTP.
                           {"HTTP/1.1 20\r\nX: a b\r\n", 0, nullptr},
                           {"HTTP/1.1 200 OK", 0, nullptr},
                           {"HTTPS/1.1 200 OK\r\n", 0, nullptr},
                           {"SMTP 220 ready\r\n", 0, nullptr},
                           {"HTTP/1.1 2x0 OK\r\n", 0, nullptr},
                           {"HTTP/1.1 2000 OK\r\n", 0, nullptr}}) {
        // Starts out non-empty so that the line "HTTP/1.1 200" without a reason proves that the
        // message is overwritten with an empty one.
        std::string message = "before";
        EXPECT_EQ(Status(c.line, message), c.code) << c.line;
        if (c.message) {
            EXPECT_EQ(message, c.message);
        }
    }
}

TEST(Xhttp, HeadersKeepTheFirstValueAndMatchAnyCase) {
    // Four lines, two entries: the second X-Dup differs only in case and loses to the first, and
    // the line without a colon is skipped without failing the parse.
    std::string header = "Content-Length: 5\r\nX-Dup: one\r\nx-dup: two\r\nnocolon\r\n\r\nbody";
    HttpHeaderMap headers;
    EXPECT_EQ(Xhttp::HttpParseHeader(header.data(), static_cast<int>(header.size()), headers),
              static_cast<int>(header.find("body")));
    // Checked before the lookups below, because operator[] on a map inserts a missing key and
    // would change the size.
    EXPECT_EQ(headers.size(), 2u);
    EXPECT_EQ(headers["X-DUP"], "one");
    EXPECT_EQ(headers["content-length"], "5");
    // A complete line is not a complete header: without the blank line the result is -1.
    std::string open = "A: b\r\n";
    EXPECT_EQ(Xhttp::HttpParseHeader(open.data(), static_cast<int>(open.size()), headers), -1);
}

TEST(Xhttp, ResponsesReportTheirLength) {
    struct Case {
        std::string reply;
        long long length;
        const char* content;
    };
    for (const Case& c : std::vector<Case>{
             {"HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\n", 3, ""},
             {"HTTP/1.1 200 OK\r\ncontent-length:  4\r\n\r\nabcd", 4, "abcd"},
             {"HTTP/1.1 200 OK\r\n\r\nplain", Xhttp::NoContentLength, ""},
             {"HTTP/1.1 200 OK\r\nContent-Length: 1e3\r\n\r\n", Xhttp::BadContentLength, ""},
             {"HTTP/1.1 200 OK\r\nContent-Length: -1\r\n\r\n", Xhttp::BadContentLength, ""}}) {
        int code = 0;
        std::string message;
        HttpHeaderMap headers;
        long long length = 0;
        std::string content;
        int body = Xhttp::HttpParseResponse(c.reply.data(), static_cast<int>(c.reply.size()), code,
                                            message, headers, length, content);
        // The body offset is returned even when the length is bad, so a caller has to look at the
        // length too and cannot rely on the return value alone.
        EXPECT_EQ(body, static_cast<int>(c.reply.find("\r\n\r\n") + 4)) << c.reply;
        EXPECT_EQ(length, c.length) << c.reply;
        EXPECT_EQ(content, c.content) << c.reply;
    }
    int code = 0;
    std::string message;
    HttpHeaderMap headers;
    long long length = 0;
    std::string content;
    EXPECT_EQ(Xhttp::HttpParseResponse("junk\r\n", 6, code, message, headers, length, content), -1);
}

TEST(Xhttp, WritersStayInTheirBuffers) {
    char buffer[64];
    EXPECT_EQ(Xhttp::HttpWriteMethod(buffer, sizeof(buffer), "10.0.0.1", 80,
                                     Xhttp::HTTP_METHOD_CONNECT, 1, 1),
              30);
    EXPECT_EQ(std::string(buffer, 30), "CONNECT 10.0.0.1:80 HTTP/1.1\r\n");
    EXPECT_EQ(Xhttp::HttpWriteMethod(buffer, 29, "10.0.0.1", 80, Xhttp::HTTP_METHOD_CONNECT, 1, 1),
              -1);
    // name + value + ": " + CRLF exactly: no room for the NUL.
    EXPECT_EQ(Xhttp::HttpWriteHeader(buffer, 4 + 4 + 4, "Name", "Valu"), -1);
    // The text is 4 + 2 + 4 + 2 = 12 characters and the NUL needs a thirteenth byte. The return
    // value leaves the NUL out, so the next write can start on top of it.
    EXPECT_EQ(Xhttp::HttpWriteHeader(buffer, 4 + 4 + 5, "Name", "Valu"), 12);
    EXPECT_STREQ(buffer, "Name: Valu\r\n");
    EXPECT_EQ(Xhttp::HttpWriteEnd(buffer, 1), -1);
    // Two bytes are enough here, so unlike a header line the closing CRLF needs no room for a NUL.
    EXPECT_EQ(Xhttp::HttpWriteEnd(buffer, 2), 2);
    EXPECT_EQ(Xhttp::ReadUntil("abc", 3, 'c'), 2);
    // The 'c' lies just outside the given length, so it must not be found.
    EXPECT_EQ(Xhttp::ReadUntil("abc", 2, 'c'), -1);
    EXPECT_EQ(Xhttp::ReadUntil(nullptr, 3, 'c'), -1);
}

TEST(ChunkedBodyDecoder, DecodesInAnyPiecesAndRefusesBadFraming) {
    const std::string encoded = "5\r\nhello\r\n6 ext\r\n world\r\n0\r\n\r\n";
    // Piece size 1 splits every CRLF and size line, and the largest size passes the whole stream
    // in one call. The decoder has to carry its position from one call to the next.
    for (size_t piece = 1; piece <= encoded.size(); ++piece) {
        ChunkedBodyDecoder decoder(1024);
        std::string body;
        ChunkedBodyDecoder::Status status = ChunkedBodyDecoder::Status::NeedMore;
        for (size_t at = 0; at < encoded.size(); at += piece)
            status = decoder.Feed(encoded.data() + at, std::min(piece, encoded.size() - at), body);
        EXPECT_EQ(status, ChunkedBodyDecoder::Status::Done) << piece;
        EXPECT_EQ(body, "hello world") << piece;
    }
    // In order: no hex digit, an empty size line, data not followed by CRLF, a sign, hex 800 =
    // 2048 which is over the limit of 1024, and 20 hex digits, which overflow 64 bits.
    for (const char* bad :
         {"x\r\n", "\r\n", "5\r\nhelloXX", "-5\r\n", "800\r\n", "ffffffffffffffffffff\r\n"}) {
        ChunkedBodyDecoder decoder(1024);
        std::string body;
        EXPECT_EQ(decoder.Feed(bad, strlen(bad), body), ChunkedBodyDecoder::Status::Failed) << bad;
    }
    ChunkedBodyDecoder longLine(1024);
    std::string body;
    // No line end is sent, so the failure must come without waiting for the rest of the size line.
    std::string line(ChunkedBodyDecoder::MaxSizeLine + 1, '1');
    EXPECT_EQ(longLine.Feed(line.data(), line.size(), body), ChunkedBodyDecoder::Status::Failed);
}

} // namespace
