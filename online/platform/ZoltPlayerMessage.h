#pragma once
// The platform component for the players' messages: counts by type, the received and sent
// header lists, message bodies, sending messages and invitations, and deleting them.
#include "online/platform/ZoltPlayerWebComponent.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class ZoltPlayerMessage : public ZoltPlayerWebComponent {
public:
    static constexpr int GetMessageCountFunction = 74;
    static constexpr int GetMessageHeaderFunction = 75;
    static constexpr int ReadMessageFunction = 76;
    static constexpr int SendMessageFunction = 77;
    static constexpr int DeleteMessageFunction = 78;
    static constexpr int GetSentCountFunction = 91;
    static constexpr int GetSentHeaderFunction = 92;
    static constexpr int ReadSentFunction = 93;
    static constexpr int DeleteSentFunction = 94;
    // The type mask that asks for every type without listing them.
    static constexpr int AllTypes = -1;
    static constexpr int InvitationType = 8;
    // A type that is never sent by SendOnlineMessage.
    static constexpr int RefusedType = 1;
    static constexpr int NoLevel = -1;
    static constexpr int NoMessage = -1;
    static constexpr int NoNumber = -1;
    // Types are the bits 1 to 32; each has three counts.
    static constexpr int TypeCount = 6;
    static constexpr int CountsPerType = 3;
    static constexpr int TextLength = 127;
    static constexpr int MessageTokenLength = 255;
    static constexpr int CountTokenLength = 31;
    static constexpr int CountLength = 7;
    static constexpr int SentCountLength = 15;
    static constexpr int UserEntryLength = 15;

    ZoltPlayerMessage();
    ~ZoltPlayerMessage() override;

    int SendGetMessageCount(int types, int r);
    int SendGetMessageHeader(int types, int r, int a, int c);
    int SendReadMessage(int messageId);
    int SendOnlineMessage(const char* recipient, int type, const char* l, const char* o, int level,
                          bool byName);
    int SendDeleteMessage(int messageId);
    int SendGetMySentMessageCount();
    int SendGetMySentMessageHeader(int a, int c);
    int SendReadMySentMessage(int messageId);
    int SendDelMySentMessage(int messageId);
    int OnUpdateSuccess(int functionId) override;

    // The decimal values of the mask's bits among the first bitCount type bits, joined by ",".
    static std::string TypeList(int mask, int bitCount);

    void clearMessageList();
    void clearMsgCount();

    int getMsgCount(int type, int n) const;
    int getMySentMsgCount() const { return sentCount; }
    int getMsgListCount() const { return static_cast<int>(messages.size()); }
    int getMsgID(int index) const;
    int getMsgType(int index) const;
    const char* getMsgTitle(int index) const;
    const char* getMsgSender(int index) const;
    const char* getMsgSenderNumber(int index) const;
    const char* getMsgDesUserNumberList(int index) const;
    const char* getMsgDesUserNameList(int index) const;
    // Entry n of the destination list, at most UserEntryLength characters; null when absent.
    std::unique_ptr<char[]> getMsgDesUserNumber(int index, int n) const;
    std::unique_ptr<char[]> getMsgDesUserName(int index, int n) const;
    const char* getMsgCreatedTime(int index) const;
    int getMsgReadState(int index) const;
    int getCurrentMsgID() const { return currentId; }
    int getCurrentMsgPosition() const;
    // Null until a body was read.
    const char* getMsgBody() const { return body ? body->c_str() : nullptr; }

private:
    struct Message {
        bool received = false;
        int id = 0;
        int type = 0;
        std::string title;
        std::string sender;
        std::string senderNumber;
        std::string destinationNumbers;
        std::string destinationNames;
        std::string createdTime;
        int readState = 0;
    };

    const Message* At(int index) const;
    const Message* Received(int index) const;
    const Message* Sent(int index) const;
    void ReadCounts(const std::string& payload);
    void ReadHeaders(const std::string& payload, bool received);

    std::array<std::array<int, CountsPerType>, TypeCount> counts{};
    int sentCount = 0;
    std::vector<Message> messages;
    int currentId = NoMessage;
    std::unique_ptr<std::string> body;
};
