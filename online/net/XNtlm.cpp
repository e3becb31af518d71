#include "online/net/XNtlm.h"

#include "online/net/Base64Text.h"
#include "online/net/DES.h"
#include "online/net/MD4.h"

#include <cstring>
#include <gloox/md5.h>
#include <mutex>
#include <string>
#include <sys/random.h>

namespace {

constexpr uint8_t Signature[8] = {'N', 'T', 'L', 'M', 'S', 'S', 'P', 0};
constexpr uint8_t Version[8] = {0x05, 0x01, 0x28, 0x0A, 0x00, 0x00, 0x00, 0x0F};
constexpr char Prefix[] = "NTLM ";
constexpr int PrefixLength = 5;
constexpr int NegotiateLength = 32;
constexpr int AuthenticateHeader = 64;
constexpr int LmOffset = 72;
constexpr int NtOffset = 96;
constexpr int UserOffset = 120;
constexpr int ChallengeMinimum = 32;
constexpr int ChallengeTypeAt = 8;
constexpr int ChallengeFlagsAt = 20;
constexpr int ChallengeAt = 24;
constexpr int NtHashPadded = 21;

XNtlm::RandomSource randomSource;
std::mutex randomLock;

void Put32(uint8_t* at, uint32_t value) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t Get32(const uint8_t* at) {
    return uint32_t{at[0]} | uint32_t{at[1]} << 8 | uint32_t{at[2]} << 16 | uint32_t{at[3]} << 24;
}

void DrawClientChallenge(uint8_t* bytes) {
    std::lock_guard<std::mutex> hold(randomLock);
    if (randomSource) return randomSource(bytes, XNtlm::ChallengeSize);
    if (getrandom(bytes, XNtlm::ChallengeSize, 0) != XNtlm::ChallengeSize)
        memset(bytes, 0, XNtlm::ChallengeSize);
}

} // namespace

void XNtlm::SetRandomSource(RandomSource source) {
    std::lock_guard<std::mutex> hold(randomLock);
    randomSource = std::move(source);
}

int XNtlm::NTLMWriteField(uint8_t* destination, int capacity, int length, int maximumLength,
                          int offset) {
    if (!destination || capacity < FieldSize) return -1;
    destination[0] = static_cast<uint8_t>(length);
    destination[1] = static_cast<uint8_t>(length >> 8);
    destination[2] = static_cast<uint8_t>(maximumLength);
    destination[3] = static_cast<uint8_t>(maximumLength >> 8);
    Put32(destination + 4, static_cast<uint32_t>(offset));
    return FieldSize;
}

void XNtlm::AscToUnicode(uint8_t* destination, const char* text, int count) {
    if (!destination || !text || count <= 0) return;
    for (int i = 0; i < count; ++i) {
        destination[2 * i] = static_cast<uint8_t>(text[i]);
        destination[2 * i + 1] = 0;
    }
}

bool XNtlm::GetAuthStringWithClientChallenge(const uint8_t* serverChallenge,
                                             const uint8_t* clientChallenge, const char* password,
                                             uint8_t* lmResponse, uint8_t* ntResponse) {
    if (!serverChallenge || !clientChallenge || !lmResponse || !ntResponse) return false;
    memset(lmResponse, 0, ResponseSize);
    memcpy(lmResponse, clientChallenge, ChallengeSize);

    gloox::MD5 md5;
    md5.feed(serverChallenge, ChallengeSize);
    md5.feed(clientChallenge, ChallengeSize);
    md5.finalize();
    std::string sessionHash = md5.binary();

    std::string widened(2 * (password ? strlen(password) : 0), '\0');
    AscToUnicode(reinterpret_cast<uint8_t*>(widened.data()), password,
                 static_cast<int>(widened.size() / 2));
    uint8_t ntHash[NtHashPadded] = {};
    MD4Encode(ntHash, reinterpret_cast<const uint8_t*>(widened.data()),
              static_cast<unsigned int>(widened.size()));

    DES des;
    for (int third = 0; third < 3; ++third) {
        uint8_t* block = ntResponse + DES::BlockSize * third;
        memcpy(block, sessionHash.data(), DES::BlockSize);
        des.encrypt56(ntHash + DES::ShortKeySize * third, block, 1);
    }
    return true;
}

bool XNtlm::GetAuthString(const uint8_t* serverChallenge, const char* password,
                          const char* /*userName*/, uint8_t* lmResponse, uint8_t* ntResponse) {
    if (!serverChallenge || !lmResponse || !ntResponse) return false;
    uint8_t clientChallenge[ChallengeSize];
    DrawClientChallenge(clientChallenge);
    return GetAuthStringWithClientChallenge(serverChallenge, clientChallenge, password, lmResponse,
                                            ntResponse);
}

int XNtlm::NTLMWriteMessage(char* output, int capacity, uint32_t messageType, uint32_t flags,
                            const char* userName, const char* password,
                            const uint8_t* serverChallenge) {
    if (!output) return 0;
    if (messageType != NtlmNegotiateMessage && messageType != NtlmAuthenticateMessage) return 0;
    uint8_t message[MessageArea] = {};
    memcpy(message, Signature, sizeof(Signature));
    Put32(message + 8, messageType);
    int length = NegotiateLength;
    int userLength = userName ? static_cast<int>(strlen(userName)) : 0;
    if (messageType == NtlmAuthenticateMessage) {
        // The user name must fit the message area.
        if (UserOffset + 2 * userLength > MessageArea) return -1;
        if (!serverChallenge) return -1;
        flags |= NtlmsspNegotiateVersion;
        NTLMWriteField(message + 12, FieldSize, ResponseSize, ResponseSize, LmOffset);
        NTLMWriteField(message + 20, FieldSize, ResponseSize, ResponseSize, NtOffset);
        NTLMWriteField(message + 28, FieldSize, 0, 0, AuthenticatePayload);
        NTLMWriteField(message + 36, FieldSize, 2 * userLength, 2 * userLength, UserOffset);
        NTLMWriteField(message + 44, FieldSize, 0, 0, AuthenticatePayload);
        NTLMWriteField(message + 52, FieldSize, 0, 0, UserOffset + 2 * userLength);
        Put32(message + 60, flags);
        GetAuthString(serverChallenge, password, userName, message + LmOffset, message + NtOffset);
        length = AuthenticateHeader;
    } else {
        Put32(message + 12, flags);
    }
    if (flags & NtlmsspNegotiateVersion) {
        memcpy(message + length, Version, sizeof(Version));
        length += static_cast<int>(sizeof(Version));
    }
    if (messageType == NtlmAuthenticateMessage) {
        length += 2 * ResponseSize;
        AscToUnicode(message + length, userName, userLength);
        length += 2 * userLength;
    }
    std::string encoded =
        EncodeBase64(std::string_view(reinterpret_cast<const char*>(message), length));
    int total = PrefixLength + static_cast<int>(encoded.size());
    if (total + 1 > capacity) return -1;
    memcpy(output, Prefix, PrefixLength);
    memcpy(output + PrefixLength, encoded.data(), encoded.size());
    output[total] = '\0';
    return total;
}

int XNtlm::NTLMParseMessage(const char* headerValue, uint32_t* messageType, uint32_t* flags,
                            uint8_t serverChallenge[ChallengeSize]) {
    if (!headerValue || strncmp(headerValue, Prefix, PrefixLength) != 0) return -1;
    std::string decoded;
    if (!DecodeBase64(headerValue + PrefixLength, decoded)) return -1;
    if (decoded.size() > MessageArea) decoded.resize(MessageArea);
    if (static_cast<int>(decoded.size()) < ChallengeMinimum) return -1;
    const auto* bytes = reinterpret_cast<const uint8_t*>(decoded.data());
    if (memcmp(bytes, Signature, sizeof(Signature)) != 0) return -1;
    if (Get32(bytes + ChallengeTypeAt) != NtlmChallengeMessage) return -1;
    if (messageType) *messageType = Get32(bytes + ChallengeTypeAt);
    if (flags) *flags = Get32(bytes + ChallengeFlagsAt);
    if (serverChallenge) memcpy(serverChallenge, bytes + ChallengeAt, ChallengeSize);
    return 1;
}
