#pragma once
// DES (FIPS 46) in ECB mode, for the NTLM responses of proxy authentication. A key is 8 bytes
// whose upper 7 bits each carry key bits (the lowest bit is parity and ignored), or 7 bytes of
// 56 key bits for encrypt56.
#include <cstdint>

class DES {
public:
    enum Mode { ENCRYPT = 0, DECRYPT = 1 };
    static constexpr int BlockSize = 8;
    static constexpr int ShortKeySize = 7;

    // In place over blocks 8-byte blocks; 1, or 0 for null data or no block.
    int encrypt(const uint8_t key[8], uint8_t* data, int blocks);
    int decrypt(const uint8_t key[8], uint8_t* data, int blocks);
    int encrypt56(const uint8_t key[7], uint8_t* data, int blocks);
    // Pads the data up to the next multiple of 8 (at least one byte) with the complement of its
    // last byte, writes a NUL behind and encrypts; the buffer needs length + 9 bytes.
    int yencrypt(const uint8_t key[8], uint8_t* data, int length);
    // Decrypts; with a length out, checks and removes that padding (0 when it is not there).
    int ydecrypt(const uint8_t key[8], uint8_t* data, int blocks, int* length);

    // Spreads 56 key bits into 8 bytes, 7 bits each, most significant first, lowest bit 0.
    static void str_to_key(const uint8_t in[7], uint8_t out[8]);

private:
    void deskey(const uint8_t key[8], Mode mode);
    uint64_t des_block(uint64_t block) const;
    int des(uint8_t* data, int blocks) const;

    uint64_t subkeys[16] = {};
};
