#include "tests/support/LoopbackProxy.h"

#include "tests/support/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <cstring>
#include <netinet/in.h>
#include <nettle/base64.h>
#include <nettle/des.h>
#include <nettle/md4.h>
#include <nettle/md5.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int PollSliceMs = 10;
constexpr char AuthorizationLine[] = "\r\nProxy-Authorization: ";
constexpr char Challenge407[] = "HTTP/1.1 407 Proxy Authentication Required\r\n";
constexpr char BareNtlmOffer[] = "Proxy-Authenticate: NTLM\r\nContent-Length: 0\r\n";

std::string Base64(const std::string& bytes) {
    std::string text(BASE64_ENCODE_RAW_LENGTH(bytes.size()), '\0');
    base64_encode_raw(text.data(), bytes.size(), reinterpret_cast<const uint8_t*>(bytes.data()));
    return text;
}

std::string Unbase64(const std::string& text) {
    std::string bytes(BASE64_DECODE_LENGTH(text.size()), '\0');
    base64_decode_ctx context;
    base64_decode_init(&context);
    size_t length = bytes.size();
    if (!base64_decode_update(&context, &length, reinterpret_cast<uint8_t*>(bytes.data()),
                              text.size(), text.c_str()) ||
        !base64_decode_final(&context))
        return std::string();
    bytes.resize(length);
    return bytes;
}

std::string Authorization(const std::string& request) {
    size_t at = request.find(AuthorizationLine);
    if (at == std::string::npos) return std::string();
    at += strlen(AuthorizationLine);
    return request.substr(at, request.find("\r\n", at) - at);
}

std::string ChallengeMessage() {
    std::string message(32, '\0');
    memcpy(message.data(), "NTLMSSP", 8);
    message[8] = 2;
    message[20] = 0x05;
    message[21] = static_cast<char>(0x82);
    memcpy(message.data() + 24, LoopbackProxy::ServerChallenge, 8);
    return message;
}

uint32_t Read16(const std::string& bytes, size_t at) {
    return static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8;
}

uint32_t Read32(const std::string& bytes, size_t at) {
    return Read16(bytes, at) | Read16(bytes, at + 2) << 16;
}

void SpreadKey(const uint8_t* seven, uint8_t* eight) {
    eight[0] = seven[0] & 0xFE;
    for (int i = 1; i < 7; ++i)
        eight[i] = static_cast<uint8_t>((seven[i - 1] << (8 - i)) | (seven[i] >> i)) & 0xFE;
    eight[7] = static_cast<uint8_t>(seven[6] << 1);
}

} // namespace

LoopbackProxy::LoopbackProxy(Demand what, std::string name, std::string secret)
    : demand(what), user(std::move(name)), password(std::move(secret)) {
    listener = OpenLoopbackListener(4, port);
    thread = std::thread([this] { Serve(); });
}

LoopbackProxy::~LoopbackProxy() {
    Stop();
    close(listener);
}

void LoopbackProxy::Stop() {
    stopping = true;
    if (thread.joinable()) thread.join();
}

std::vector<std::string> LoopbackProxy::Requests() const {
    std::lock_guard<std::mutex> hold(lock);
    return requests;
}

std::vector<size_t> LoopbackProxy::NtlmMessageSizes() const {
    std::lock_guard<std::mutex> hold(lock);
    return ntlmSizes;
}

void LoopbackProxy::Serve() {
    while (!stopping) {
        int descriptor = AcceptWithinSlice(listener);
        if (descriptor < 0) continue;
        ++accepted;
        LoopbackConnection connection(descriptor, stopping);
        while (!stopping) {
            std::string request = connection.ReadRequest();
            if (request.empty()) break;
            {
                std::lock_guard<std::mutex> hold(lock);
                requests.push_back(request);
            }
            if (!Answer(connection, request)) break;
        }
    }
}

bool LoopbackProxy::Answer(LoopbackConnection& connection, const std::string& request) {
    std::string credentials = Authorization(request);
    switch (demand) {
    case Demand::Refuse:
        connection.Send("HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\n\r\n");
        return true;
    case Demand::Garbage:
        connection.Send("no http here\r\n\r\n");
        return true;
    case Demand::Basic:
        if (credentials == "Basic " + Base64(user + ":" + password)) {
            Tunnel(connection, request);
            return false;
        }
        connection.Send(std::string(Challenge407) +
                        "Proxy-Authenticate: Basic realm=\"loop\"\r\nContent-Length: 0\r\n\r\n");
        return true;
    case Demand::NtlmOfferOnly:
        connection.Send(std::string(Challenge407) + BareNtlmOffer + "\r\n");
        return true;
    case Demand::NtlmOfferOnlyClosing:
        connection.Send(std::string(Challenge407) + BareNtlmOffer + "Connection: close\r\n\r\n");
        return false;
    case Demand::Ntlm:
        break;
    }
    if (credentials.rfind("NTLM ", 0) != 0) {
        // Offer NTLM and close: the client comes back on a new connection.
        connection.Send(
            std::string(Challenge407) +
            "Proxy-Authenticate: NTLM\r\nConnection: close\r\nContent-Length: 0\r\n\r\n");
        return false;
    }
    std::string message = Unbase64(credentials.substr(5));
    {
        std::lock_guard<std::mutex> hold(lock);
        ntlmSizes.push_back(message.size());
    }
    uint32_t type = message.size() >= 12 ? Read32(message, 8) : 0;
    if (type == 1) {
        connection.Send(std::string(Challenge407) + "Proxy-Authenticate: NTLM " +
                        Base64(ChallengeMessage()) + "\r\nContent-Length: 0\r\n\r\n");
        return true;
    }
    if (type == 3 && CheckType3(message)) {
        type3Passed = true;
        Tunnel(connection, request);
        return false;
    }
    connection.Send(std::string(Challenge407) + "Proxy-Authenticate: NTLM\r\n"
                                                "Content-Length: 0\r\n\r\n");
    return true;
}

bool LoopbackProxy::CheckType3(const std::string& message) {
    if (message.size() < 72) return false;
    uint32_t lmLength = Read16(message, 12), lmAt = Read32(message, 16);
    uint32_t ntLength = Read16(message, 20), ntAt = Read32(message, 24);
    uint32_t userLength = Read16(message, 36), userAt = Read32(message, 40);
    if (lmLength != 24 || ntLength != 24 || lmAt + 24 > message.size() ||
        ntAt + 24 > message.size() || userAt + userLength > message.size())
        return false;
    std::string wideUser;
    for (char c : user) wideUser += std::string{c, '\0'};
    if (message.substr(userAt, userLength) != wideUser) return false;

    const auto* clientChallenge = reinterpret_cast<const uint8_t*>(message.data() + lmAt);
    md5_ctx md5;
    md5_init(&md5);
    md5_update(&md5, 8, ServerChallenge);
    md5_update(&md5, 8, clientChallenge);
    uint8_t sessionHash[MD5_DIGEST_SIZE];
    md5_digest(&md5, sizeof(sessionHash), sessionHash);

    std::string widePassword;
    for (char c : password) widePassword += std::string{c, '\0'};
    md4_ctx md4;
    md4_init(&md4);
    md4_update(&md4, widePassword.size(), reinterpret_cast<const uint8_t*>(widePassword.data()));
    uint8_t ntHash[21] = {};
    md4_digest(&md4, MD4_DIGEST_SIZE, ntHash);

    uint8_t expected[24];
    for (int third = 0; third < 3; ++third) {
        uint8_t key[8];
        SpreadKey(ntHash + 7 * third, key);
        des_fix_parity(8, key, key);
        des_ctx des;
        des_set_key(&des, key);
        des_encrypt(&des, 8, expected + 8 * third, sessionHash);
    }
    return memcmp(expected, message.data() + ntAt, sizeof(expected)) == 0;
}

void LoopbackProxy::Tunnel(LoopbackConnection& client, const std::string& request) {
    // "CONNECT a.b.c.d:port HTTP/1.1"
    size_t start = request.find(' ') + 1;
    size_t colon = request.find(':', start);
    std::string address = request.substr(start, colon - start);
    int targetPort = atoi(request.c_str() + colon + 1);
    int server = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(static_cast<uint16_t>(targetPort));
    inet_pton(AF_INET, address.c_str(), &target.sin_addr);
    if (connect(server, reinterpret_cast<sockaddr*>(&target), sizeof(target)) != 0) {
        client.Send("HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\n\r\n");
        close(server);
        return;
    }
    client.Send("HTTP/1.1 200 Connection established\r\n\r\n");
    pollfd both[2] = {{client.Descriptor(), POLLIN, 0}, {server, POLLIN, 0}};
    char buffer[65536];
    while (!stopping) {
        if (poll(both, 2, PollSliceMs) <= 0) continue;
        bool open = true;
        for (int side = 0; side < 2 && open; ++side) {
            if (!(both[side].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            ssize_t got = recv(both[side].fd, buffer, sizeof(buffer), 0);
            if (got <= 0 ||
                send(both[1 - side].fd, buffer, static_cast<size_t>(got), MSG_NOSIGNAL) != got)
                open = false;
        }
        if (!open) break;
    }
    close(server);
}
