#pragma once
// NTLM messages for proxy authentication: the negotiate message (type 1), the reading of the
// proxy's challenge (type 2) and the authenticate message (type 3) with the NTLM2 session
// response. Messages travel as "NTLM " and their Base64 form.
#include <cstdint>
#include <functional>

class XNtlm {
public:
    static constexpr uint32_t NtlmNegotiateMessage = 1;
    static constexpr uint32_t NtlmChallengeMessage = 2;
    static constexpr uint32_t NtlmAuthenticateMessage = 3;

    static constexpr uint32_t NtlmsspNegotiate56 = 0x80000000;
    static constexpr uint32_t NtlmsspNegotiateKeyExch = 0x40000000;
    static constexpr uint32_t NtlmsspNegotiate128 = 0x20000000;
    static constexpr uint32_t NtlmsspNegotiateVersion = 0x02000000;
    static constexpr uint32_t NtlmsspNegotiateTargetInfo = 0x00800000;
    static constexpr uint32_t NtlmsspRequestNonNtSessionKey = 0x00400000;
    static constexpr uint32_t NtlmsspNegotiateIdentify = 0x00100000;
    static constexpr uint32_t NtlmsspNegotiateSessionsecurity = 0x00080000;
    static constexpr uint32_t NtlmsspTargetTypeShare = 0x00040000;
    static constexpr uint32_t NtlmsspTargetTypeServer = 0x00020000;
    static constexpr uint32_t NtlmsspTargetTypeDomain = 0x00010000;
    static constexpr uint32_t NtlmsspNegotiateAlwaysSign = 0x00008000;
    static constexpr uint32_t NtlmsspNegotiateOemWsSupplied = 0x00002000;
    static constexpr uint32_t NtlmsspNegotiateOemDmSupplied = 0x00001000;
    static constexpr uint32_t NtlmsspConnectionAnonymous = 0x00000800;
    static constexpr uint32_t NtlmsspNegotiateNtlm = 0x00000200;
    static constexpr uint32_t NtlmsspNegotiateLmKey = 0x00000080;
    static constexpr uint32_t NtlmsspNegotiateDatagram = 0x00000040;
    static constexpr uint32_t NtlmsspNegotiateSeal = 0x00000020;
    static constexpr uint32_t NtlmsspNegotiateSign = 0x00000010;
    static constexpr uint32_t NtlmsspRequestTarget = 0x00000004;
    static constexpr uint32_t NtlmsspNegotiateOem = 0x00000002;
    static constexpr uint32_t NtlmsspNegotiateUnicode = 0x00000001;

    static constexpr int ChallengeSize = 8;
    static constexpr int ResponseSize = 24;
    static constexpr int FieldSize = 8;
    // Where the payload of an authenticate message starts: also the offset of its empty fields.
    static constexpr int AuthenticatePayload = 72;
    static constexpr int MessageArea = 1024;

    // Fills the bytes with a fresh client challenge.
    using RandomSource = std::function<void(uint8_t* bytes, int count)>;

    // "NTLM " and the message's Base64 form with a NUL; its length, -1 when it does not fit, 0
    // for a null output or a message type other than 1 and 3.
    static int NTLMWriteMessage(char* output, int capacity, uint32_t messageType, uint32_t flags,
                                const char* userName, const char* password,
                                const uint8_t* serverChallenge);
    // 1 with the outputs set for "NTLM <Base64>" of a challenge message of at least 32 bytes;
    // -1, outputs untouched, for anything else.
    static int NTLMParseMessage(const char* headerValue, uint32_t* messageType, uint32_t* flags,
                                uint8_t serverChallenge[ChallengeSize]);
    // The LM and NT responses of the NTLM2 session response; false for a null argument.
    static bool GetAuthString(const uint8_t* serverChallenge, const char* password,
                              const char* userName, uint8_t* lmResponse, uint8_t* ntResponse);
    // The same with a given client challenge.
    static bool GetAuthStringWithClientChallenge(const uint8_t* serverChallenge,
                                                 const uint8_t* clientChallenge,
                                                 const char* password, uint8_t* lmResponse,
                                                 uint8_t* ntResponse);
    static int NTLMWriteField(uint8_t* destination, int capacity, int length, int maximumLength,
                              int offset);
    static void AscToUnicode(uint8_t* destination, const char* text, int count);
    // Replaces the random source (getrandom); null restores it. For tests.
    static void SetRandomSource(RandomSource source);
};
