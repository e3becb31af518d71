#pragma once
// The names the billing bridge and the host agree on (the host's methods and signatures, the
// bundle class and its methods, the bundle keys), kept scrambled: each text is a row of
// positions into a shared pool of characters, ended by a reserved end position, and is spelled
// into a caller's buffer only when needed.
#include <cstddef>
#include <cstdint>
#include <string>

enum class BillingText : uint16_t {
    BundleClass,
    ItemCountName,
    ItemCountSig,
    ItemFieldName,
    ItemFieldSig,
    ItemIdName,
    ItemIdSig,
    RequestName,
    RequestSig,
    StateName,
    StateSig,
    ConstructorName,
    ConstructorSig,
    PutStringName,
    PutStringSig,
    GetByteArrayName,
    GetByteArraySig,
    GetIntName,
    GetIntSig,
    PutIntName,
    PutIntSig,
    ContainsKeyName,
    ContainsKeySig,
    ClearName,
    ClearSig,
    KindKey,
    ValueKey,
    IndexKey,
    StatusKey,
    ProductKey,
    CategoryKey,
    NumberKey,
    NotificationKey,
    ExtraKey,
    FieldKey,
};

constexpr size_t BillingTextCount = 35;
constexpr size_t BillingTextMaxLength = 512;
constexpr uint16_t BillingTextEnd = 0xFFFF;

// Spells the text into the buffer, zero-terminated; false (and an empty buffer) when it does
// not fit.
bool BuildBillingText(BillingText id, char* buffer, size_t size);
std::string BillingTextString(BillingText id);
