#include "online/net/Base64Text.h"
#include "online/net/DES.h"
#include "online/net/MD4.h"
#include "online/net/XNtlm.h"

#include <gtest/gtest.h>

#include <nettle/des.h>
#include <nettle/md4.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> Hex(const std::string& text) {
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i + 1 < text.size(); i += 2)
        bytes.push_back(static_cast<uint8_t>(std::stoi(text.substr(i, 2), nullptr, 16)));
    return bytes;
}

std::string ToHex(const uint8_t* bytes, size_t count) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (size_t i = 0; i < count; ++i) {
        text.push_back(digits[bytes[i] >> 4]);
        text.push_back(digits[bytes[i] & 15]);
    }
    return text;
}

TEST(MD4, ReproducesTheRfc1320Suite) {
    struct Case {
        const char* text;
        const char* digest;
    };
    for (Case c : std::vector<Case>{
             {"", "31d6cfe0d16ae931b73c59d7e0c089c0"},
             {"a", "bde52cb31de33e46245e05fbdbd6fb24"},
             {"abc", "a448017aaf21d8525fc10ae87aa6729d"},
             {"message digest", "d9130a8164549fe818874806e1c7014b"},
             {"abcdefghijklmnopqrstuvwxyz", "d79e1c308aa5bbcdeea8ed63df412da9"},
             {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
              "043f8582f241db351ce627e153e7f0e4"},
             {"1234567890123456789012345678901234567890123456789012345678901234567890123456789"
              "0",
              "e33b4ddc9c38f2199c3e7b164fcc0536"}}) {
        uint8_t digest[MD4DigestSize];
        MD4Encode(digest, reinterpret_cast<const uint8_t*>(c.text),
                  static_cast<unsigned>(strlen(c.text)));
        EXPECT_EQ(ToHex(digest, sizeof(digest)), c.digest) << c.text;
    }
}

TEST(MD4, PiecewiseUpdatesAgreeWithNettle) {
    std::string data;
    for (int i = 0; i < 300; ++i) data.push_back(static_cast<char>(i * 7));
    for (size_t length : {0u, 55u, 56u, 63u, 64u, 65u, 127u, 300u}) {
        MD4_CTX ours;
        MD4Init(&ours);
        // In pieces of 13 bytes.
        for (size_t at = 0; at < length; at += 13)
            MD4Update(&ours, reinterpret_cast<const uint8_t*>(data.data()) + at,
                      static_cast<unsigned>(std::min<size_t>(13, length - at)));
        uint8_t digest[MD4DigestSize];
        MD4Final(digest, &ours);
        md4_ctx theirs;
        md4_init(&theirs);
        md4_update(&theirs, length, reinterpret_cast<const uint8_t*>(data.data()));
        uint8_t expected[MD4_DIGEST_SIZE];
        md4_digest(&theirs, sizeof(expected), expected);
        EXPECT_EQ(ToHex(digest, 16), ToHex(expected, 16)) << length;
    }
}

TEST(DES, ReproducesPublishedVectors) {
    struct Case {
        const char* key;
        const char* plain;
        const char* cipher;
    };
    for (Case c : std::vector<Case>{{"133457799bbcdff1", "0123456789abcdef", "85e813540f0ab405"},
                                    {"0123456789abcdef", "4e6f772069732074", "3fa40e8a984d4815"},
                                    {"0101010101010101", "95f8a5e5dd31d900", "8000000000000000"},
                                    {"8001010101010101", "0000000000000000", "95a8d72813daa94d"}}) {
        std::vector<uint8_t> key = Hex(c.key);
        std::vector<uint8_t> block = Hex(c.plain);
        DES des;
        EXPECT_EQ(des.encrypt(key.data(), block.data(), 1), 1);
        EXPECT_EQ(ToHex(block.data(), 8), c.cipher) << c.key;
        EXPECT_EQ(des.decrypt(key.data(), block.data(), 1), 1);
        EXPECT_EQ(ToHex(block.data(), 8), c.plain);
    }
    DES des;
    uint8_t key[8] = {};
    EXPECT_EQ(des.encrypt(key, nullptr, 1), 0);
    EXPECT_EQ(des.encrypt(key, key, 0), 0);
}

TEST(DES, SevenByteKeysAgreeWithNettle) {
    uint8_t seven[7] = {0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff};
    uint8_t eight[8];
    DES::str_to_key(seven, eight);
    EXPECT_EQ(ToHex(eight, 8), "fefefefefefefefe");
    for (int round = 0; round < 32; ++round) {
        uint8_t key[7];
        uint8_t data[16];
        for (int i = 0; i < 7; ++i) key[i] = static_cast<uint8_t>(round * 31 + i * 17);
        for (int i = 0; i < 16; ++i) data[i] = static_cast<uint8_t>(round * 13 + i * 5);
        uint8_t expected[16];
        uint8_t spread[8];
        DES::str_to_key(key, spread);
        des_fix_parity(8, spread, spread);
        des_ctx context;
        des_set_key(&context, spread);
        des_encrypt(&context, 16, expected, data);
        DES des;
        des.encrypt56(key, data, 2);
        EXPECT_EQ(ToHex(data, 16), ToHex(expected, 16)) << round;
    }
}

TEST(DES, PaddedTextRoundTrips) {
    uint8_t key[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    for (int length = 1; length <= 17; ++length) {
        uint8_t data[32] = {};
        for (int i = 0; i < length; ++i) data[i] = static_cast<uint8_t>('a' + i);
        DES des;
        ASSERT_EQ(des.yencrypt(key, data, length), 1);
        int back = 0;
        ASSERT_EQ(des.ydecrypt(key, data, length / 8 + 1, &back), 1) << length;
        EXPECT_EQ(back, length);
        EXPECT_EQ(data[0], 'a');
        EXPECT_EQ(data[length], 0);
    }
}

// The NTLMv1 example with extended session security of the published protocol.
TEST(XNtlm, ReproducesThePublishedSessionResponse) {
    std::vector<uint8_t> server = Hex("0123456789abcdef");
    std::vector<uint8_t> client = Hex("aaaaaaaaaaaaaaaa");
    uint8_t lm[XNtlm::ResponseSize];
    uint8_t nt[XNtlm::ResponseSize];
    ASSERT_TRUE(
        XNtlm::GetAuthStringWithClientChallenge(server.data(), client.data(), "Password", lm, nt));
    EXPECT_EQ(ToHex(lm, 24), "aaaaaaaaaaaaaaaa00000000000000000000000000000000");
    EXPECT_EQ(ToHex(nt, 24), "7537f803ae367128ca458204bde7caf81e97ed2683267232");
    EXPECT_FALSE(XNtlm::GetAuthString(nullptr, "Password", "User", lm, nt));
}

std::string Decoded(const char* text) {
    std::string bytes;
    EXPECT_EQ(strncmp(text, "NTLM ", 5), 0);
    EXPECT_TRUE(DecodeBase64(text + 5, bytes));
    return bytes;
}

uint32_t Field32(const std::string& bytes, size_t at) {
    uint32_t value = 0;
    memcpy(&value, bytes.data() + at, 4);
    return value;
}

TEST(XNtlm, NegotiateAndAuthenticateMessagesHaveTheirSizes) {
    char text[512];
    int length = XNtlm::NTLMWriteMessage(text, sizeof(text), XNtlm::NtlmNegotiateMessage,
                                         0xA2088207, "user", "pass", nullptr);
    EXPECT_EQ(length, 5 + 56);
    std::string negotiate = Decoded(text);
    EXPECT_EQ(negotiate.size(), 40u);
    EXPECT_EQ(Field32(negotiate, 12), 0xA2088207u);
    EXPECT_EQ(ToHex(reinterpret_cast<const uint8_t*>(negotiate.data()) + 32, 8),
              "0501280a0000000f");

    uint8_t challenge[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    length = XNtlm::NTLMWriteMessage(text, sizeof(text), XNtlm::NtlmAuthenticateMessage, 0xA2888205,
                                     "user", "pass", challenge);
    ASSERT_GT(length, 0);
    std::string authenticate = Decoded(text);
    ASSERT_EQ(authenticate.size(), 128u);
    auto field = [&](size_t at) {
        return std::vector<uint32_t>{
            static_cast<uint32_t>(uint8_t(authenticate[at]) | uint8_t(authenticate[at + 1]) << 8),
            static_cast<uint32_t>(uint8_t(authenticate[at + 2]) | uint8_t(authenticate[at + 3])
                                                                      << 8),
            Field32(authenticate, at + 4)};
    };
    EXPECT_EQ(field(12), (std::vector<uint32_t>{24, 24, 72}));
    EXPECT_EQ(field(20), (std::vector<uint32_t>{24, 24, 96}));
    EXPECT_EQ(field(28), (std::vector<uint32_t>{0, 0, 72}));
    EXPECT_EQ(field(36), (std::vector<uint32_t>{8, 8, 120}));
    EXPECT_EQ(field(44), (std::vector<uint32_t>{0, 0, 72}));
    EXPECT_EQ(field(52), (std::vector<uint32_t>{0, 0, 128}));
    EXPECT_EQ(authenticate.substr(120), std::string("u\0s\0e\0r\0", 8));

    std::string fits(129, 'u');
    std::string tooLong(130, 'u');
    EXPECT_GT(XNtlm::NTLMWriteMessage(text, 512, 3, 0xA2888205, fits.c_str(), "p", challenge), 0);
    EXPECT_EQ(XNtlm::NTLMWriteMessage(text, 512, 3, 0xA2888205, tooLong.c_str(), "p", challenge),
              -1);
    EXPECT_EQ(XNtlm::NTLMWriteMessage(nullptr, 512, 1, 0, "u", "p", nullptr), 0);
}

TEST(XNtlm, ChallengesAreReadOnlyFromWholeType2Messages) {
    std::string message(32, '\0');
    memcpy(message.data(), "NTLMSSP", 8);
    message[8] = 2;
    message[20] = 0x05;
    for (int i = 0; i < 8; ++i) message[24 + i] = static_cast<char>(0xA0 + i);
    std::string value = "NTLM " + EncodeBase64(message);
    uint32_t type = 0;
    uint32_t flags = 0;
    uint8_t challenge[8] = {};
    EXPECT_EQ(XNtlm::NTLMParseMessage(value.c_str(), &type, &flags, challenge), 1);
    EXPECT_EQ(type, 2u);
    EXPECT_EQ(flags, 5u);
    EXPECT_EQ(ToHex(challenge, 8), "a0a1a2a3a4a5a6a7");

    uint8_t kept[8] = {9, 9, 9, 9, 9, 9, 9, 9};
    std::string shortMessage = "NTLM " + EncodeBase64(message.substr(0, 31));
    std::string wrongType = message;
    wrongType[8] = 3;
    std::string typed = "NTLM " + EncodeBase64(wrongType);
    for (const char* bad :
         {"Basic realm=x", "NTLM", "NTLM !!!!", shortMessage.c_str(), typed.c_str()}) {
        EXPECT_EQ(XNtlm::NTLMParseMessage(bad, &type, &flags, kept), -1) << bad;
        EXPECT_EQ(kept[0], 9);
    }
    EXPECT_EQ(XNtlm::NTLMParseMessage(nullptr, &type, &flags, kept), -1);
}

TEST(XNtlm, TheClientChallengeComesFromTheRandomSource) {
    XNtlm::SetRandomSource([](uint8_t* bytes, int count) { memset(bytes, 0xAA, count); });
    std::vector<uint8_t> server = Hex("0123456789abcdef");
    char text[512];
    ASSERT_GT(XNtlm::NTLMWriteMessage(text, sizeof(text), XNtlm::NtlmAuthenticateMessage,
                                      0xA2888205, "User", "Password", server.data()),
              0);
    XNtlm::SetRandomSource(nullptr);
    std::string message = Decoded(text);
    EXPECT_EQ(ToHex(reinterpret_cast<const uint8_t*>(message.data()) + 72, 48),
              "aaaaaaaaaaaaaaaa00000000000000000000000000000000"
              "7537f803ae367128ca458204bde7caf81e97ed2683267232");
    // Without the seam every message draws a new challenge.
    uint8_t lm1[24], lm2[24], nt[24];
    XNtlm::GetAuthString(server.data(), "p", "u", lm1, nt);
    XNtlm::GetAuthString(server.data(), "p", "u", lm2, nt);
    EXPECT_NE(ToHex(lm1, 8), ToHex(lm2, 8));
}

TEST(XNtlm, FieldsAndWidening) {
    uint8_t field[8];
    EXPECT_EQ(XNtlm::NTLMWriteField(field, 7, 1, 1, 1), -1);
    EXPECT_EQ(XNtlm::NTLMWriteField(field, 8, 0x0102, 0x0304, 0x05060708), 8);
    EXPECT_EQ(ToHex(field, 8), "0201040308070605");
    uint8_t wide[6] = {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
    XNtlm::AscToUnicode(wide, "ab", 2);
    EXPECT_EQ(ToHex(wide, 6), "61006200eeee");
    XNtlm::AscToUnicode(wide, nullptr, 2);
    XNtlm::AscToUnicode(wide, "x", 0);
    EXPECT_EQ(wide[0], 'a');
}

} // namespace
