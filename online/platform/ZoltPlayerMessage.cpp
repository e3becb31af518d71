#include "online/platform/ZoltPlayerMessage.h"

#include "online/platform/ZnApi.h"
#include "online/platform/ZnFieldList.h"
#include "online/platform/ZnRequestText.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {
constexpr char FieldDelimiter = '|';
constexpr char SubFieldDelimiter = '^';
constexpr char EntryDelimiter = ',';
// The header bits 1 to 32; the count request never lists bit 32.
constexpr int HeaderTypeBits = 6;
constexpr int CountTypeBits = 5;
// Fields 0 and 2 of a header list are not read; messages start at field 3.
constexpr int HeaderCountField = 1;
constexpr int FirstHeaderField = 3;

int Number(const std::vector<std::string>& fields, size_t index, int length) {
    return ZN_API_ATOI(ZnFieldAt(fields, index, length).c_str());
}

// The type's index among the six, or -1 for a value that is not one type bit.
int TypeIndex(int type) {
    if (type <= 0 || !std::has_single_bit(static_cast<unsigned>(type))) return -1;
    int index = std::countr_zero(static_cast<unsigned>(type));
    return index < ZoltPlayerMessage::TypeCount ? index : -1;
}

std::unique_ptr<char[]> ListEntry(const std::string& list, int n) {
    std::vector<std::string> entries = ZnSplitFields(list, EntryDelimiter);
    if (n < 0 || static_cast<size_t>(n) >= entries.size()) return nullptr;
    std::string entry = ZnFieldAt(entries, n, ZoltPlayerMessage::UserEntryLength);
    auto copy = std::make_unique<char[]>(entry.size() + 1);
    std::memcpy(copy.get(), entry.c_str(), entry.size() + 1);
    return copy;
}
} // namespace

ZoltPlayerMessage::ZoltPlayerMessage() {
    ZoltPlayerWebComponent::LoadConfig();
    CreateHttpClient(protocolVersion.c_str());
}

ZoltPlayerMessage::~ZoltPlayerMessage() {
    clearMessageList();
    body.reset();
}

std::string ZoltPlayerMessage::TypeList(int mask, int bitCount) {
    std::string list;
    for (int bit = 0; bit < bitCount; ++bit) {
        if (!(mask & (1 << bit))) continue;
        if (!list.empty()) list.push_back(EntryDelimiter);
        list += std::to_string(1 << bit);
    }
    return list;
}

int ZoltPlayerMessage::SendGetMessageCount(int types, int r) {
    ZnRequestText request(GetMessageCountFunction, GetPGI());
    request.Add("u", GetUID());
    if (types != AllTypes) request.Add("t", TypeList(types, CountTypeBits)).Add("r", r);
    return SendRequest(request, "[SendGetMessageCount] %s\n");
}

int ZoltPlayerMessage::SendGetMessageHeader(int types, int r, int a, int c) {
    ZnRequestText request(GetMessageHeaderFunction, GetPGI());
    request.Add("u", GetUID());
    if (types != AllTypes) request.Add("t", TypeList(types, HeaderTypeBits));
    request.Add("r", r).Add("a", a).Add("c", c);
    return SendRequest(request, "[SendGetMessageHeader] %s\n");
}

int ZoltPlayerMessage::SendReadMessage(int messageId) {
    currentId = messageId;
    ZnRequestText request(ReadMessageFunction, GetPGI());
    request.Add("u", GetUID()).Add("m", messageId);
    return SendRequest(request, "[SendReadMessage] %s\n");
}

int ZoltPlayerMessage::SendOnlineMessage(const char* recipient, int type, const char* l,
                                         const char* o, int level, bool byName) {
    bool invitation = type == InvitationType;
    bool refused =
        invitation ? !recipient : !recipient || !l || type == RefusedType || !o || *o == '\0';
    if (refused) {
        Refuse(SendMessageFunction, RefusedRequest);
        return 0;
    }
    ZnRequestText request(SendMessageFunction, GetPGI());
    // An invitation carries no text: l and o go empty whatever the caller gave.
    request.Add("u", GetUID())
        .Add("t", type)
        .Add("l", invitation ? "" : l)
        .Add("o", invitation ? "" : o)
        .Add(byName ? "un" : "n", recipient);
    if (level != NoLevel) request.Add("level", level);
    return SendRequest(request, "[SendOnlineMessage] %s\n");
}

int ZoltPlayerMessage::SendDeleteMessage(int messageId) {
    ZnRequestText request(DeleteMessageFunction, GetPGI());
    request.Add("u", GetUID()).Add("m", messageId);
    return SendRequest(request, "[SendDeleteMessage] %s\n");
}

int ZoltPlayerMessage::SendGetMySentMessageCount() {
    ZnRequestText request(GetSentCountFunction, GetPGI());
    request.Add("u", GetUID());
    return SendRequest(request, "[ZoltPlayerMessage::SendGetMySentMessageCount] %s\n");
}

int ZoltPlayerMessage::SendGetMySentMessageHeader(int a, int c) {
    ZnRequestText request(GetSentHeaderFunction, GetPGI());
    request.Add("u", GetUID()).Add("a", a).Add("c", c);
    return SendRequest(request, "[SendGetMessageHeader] %s\n");
}

int ZoltPlayerMessage::SendReadMySentMessage(int messageId) {
    currentId = messageId;
    ZnRequestText request(ReadSentFunction, GetPGI());
    request.Add("u", GetUID()).Add("m", messageId);
    return SendRequest(request, "[SendReadMySentMessage] %s\n");
}

int ZoltPlayerMessage::SendDelMySentMessage(int messageId) {
    ZnRequestText request(DeleteSentFunction, GetPGI());
    request.Add("u", GetUID()).Add("m", messageId);
    return SendRequest(request, "[SendDelMySentMessage] %s\n");
}

int ZoltPlayerMessage::OnUpdateSuccess(int functionId) {
    std::string payload(cursor ? cursor : "", GetRemainingLength());
    switch (functionId) {
    case GetMessageCountFunction:
        ReadCounts(payload);
        break;
    case GetMessageHeaderFunction:
        ReadHeaders(payload, true);
        break;
    case GetSentHeaderFunction:
        ReadHeaders(payload, false);
        break;
    case ReadMessageFunction:
    case ReadSentFunction:
        body = std::make_unique<std::string>(payload);
        break;
    case GetSentCountFunction:
        sentCount = Number(ZnSplitFields(payload, FieldDelimiter), 0, SentCountLength);
        break;
    default:
        break;
    }
    return ZoltPlayerWebComponent::OnUpdateSuccess(functionId);
}

void ZoltPlayerMessage::ReadCounts(const std::string& payload) {
    clearMsgCount();
    std::vector<std::string> fields = ZnSplitFields(payload, FieldDelimiter);
    for (int type = 0; type < TypeCount; ++type) {
        std::vector<std::string> parts =
            ZnSplitFields(ZnFieldAt(fields, type, CountTokenLength), SubFieldDelimiter);
        // Sub-field 0 is not used.
        for (int n = 0; n < CountsPerType; ++n) counts[type][n] = Number(parts, n + 1, CountLength);
    }
}

void ZoltPlayerMessage::ReadHeaders(const std::string& payload, bool received) {
    clearMessageList();
    if (payload.empty()) return;
    std::vector<std::string> fields = ZnSplitFields(payload, FieldDelimiter);
    // The server's count sizes nothing beyond what the payload holds.
    int count = std::clamp(Number(fields, HeaderCountField, CountLength), 0,
                           static_cast<int>(fields.size()));
    messages.resize(count);
    for (int index = 0; index < count; ++index) {
        std::vector<std::string> parts = ZnSplitFields(
            ZnFieldAt(fields, FirstHeaderField + index, MessageTokenLength), SubFieldDelimiter);
        Message& message = messages[index];
        message.received = received;
        message.id = Number(parts, 0, TextLength);
        if (received) {
            message.type = Number(parts, 1, TextLength);
            message.title = ZnFieldAt(parts, 2, TextLength);
            message.sender = ZnFieldAt(parts, 3, TextLength);
            message.senderNumber = ZnFieldAt(parts, 4, TextLength);
            message.createdTime = ZnFieldAt(parts, 5, TextLength);
            message.readState = Number(parts, 6, TextLength) != 0 ? 1 : 0;
        } else {
            message.title = ZnFieldAt(parts, 1, TextLength);
            message.destinationNumbers = ZnFieldAt(parts, 2, TextLength);
            message.destinationNames = ZnFieldAt(parts, 3, TextLength);
            message.createdTime = ZnFieldAt(parts, 4, TextLength);
        }
    }
}

void ZoltPlayerMessage::clearMessageList() {
    messages.clear();
}

void ZoltPlayerMessage::clearMsgCount() {
    counts = {};
}

int ZoltPlayerMessage::getMsgCount(int type, int n) const {
    int index = TypeIndex(type);
    if (index < 0 || n < 0 || n >= CountsPerType) return NoNumber;
    return counts[index][n];
}

const ZoltPlayerMessage::Message* ZoltPlayerMessage::At(int index) const {
    return index >= 0 && index < static_cast<int>(messages.size()) ? &messages[index] : nullptr;
}

const ZoltPlayerMessage::Message* ZoltPlayerMessage::Received(int index) const {
    const Message* message = At(index);
    return message && message->received ? message : nullptr;
}

const ZoltPlayerMessage::Message* ZoltPlayerMessage::Sent(int index) const {
    const Message* message = At(index);
    return message && !message->received ? message : nullptr;
}

int ZoltPlayerMessage::getMsgID(int index) const {
    return At(index) ? At(index)->id : NoNumber;
}
int ZoltPlayerMessage::getMsgType(int index) const {
    return Received(index) ? Received(index)->type : NoNumber;
}
const char* ZoltPlayerMessage::getMsgTitle(int index) const {
    return At(index) ? At(index)->title.c_str() : nullptr;
}
const char* ZoltPlayerMessage::getMsgSender(int index) const {
    return Received(index) ? Received(index)->sender.c_str() : nullptr;
}
const char* ZoltPlayerMessage::getMsgSenderNumber(int index) const {
    return Received(index) ? Received(index)->senderNumber.c_str() : nullptr;
}
const char* ZoltPlayerMessage::getMsgDesUserNumberList(int index) const {
    return Sent(index) ? Sent(index)->destinationNumbers.c_str() : nullptr;
}
const char* ZoltPlayerMessage::getMsgDesUserNameList(int index) const {
    return Sent(index) ? Sent(index)->destinationNames.c_str() : nullptr;
}
std::unique_ptr<char[]> ZoltPlayerMessage::getMsgDesUserNumber(int index, int n) const {
    return Sent(index) ? ListEntry(Sent(index)->destinationNumbers, n) : nullptr;
}
std::unique_ptr<char[]> ZoltPlayerMessage::getMsgDesUserName(int index, int n) const {
    return Sent(index) ? ListEntry(Sent(index)->destinationNames, n) : nullptr;
}
const char* ZoltPlayerMessage::getMsgCreatedTime(int index) const {
    return At(index) ? At(index)->createdTime.c_str() : nullptr;
}
int ZoltPlayerMessage::getMsgReadState(int index) const {
    return Received(index) ? Received(index)->readState : 0;
}

int ZoltPlayerMessage::getCurrentMsgPosition() const {
    for (size_t index = 0; index < messages.size(); ++index)
        if (messages[index].id == currentId) return static_cast<int>(index);
    return NoNumber;
}
