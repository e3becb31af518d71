// A platform service reply as the components read it: every component's success and failure
// handler takes the hostile text for each of its function ids.
#include "online/ZoltPlayerSereverConfig.h"
#include "online/platform/ZoltPlayerLeaderboard.h"
#include "online/platform/ZoltPlayerLogin.h"
#include "online/platform/ZoltPlayerMessage.h"
#include "online/platform/ZoltPlayerUser.h"
#include "online/platform/ZoltPlayerUserFriend.h"
#include "tests/fuzz/FuzzInput.h"
#include "tests/support/TempDir.h"

#include <cstring>
#include <fcntl.h>
#include <memory>
#include <string>
#include <unistd.h>

namespace {
// Feeds the text to both handlers of each id.
template <typename Component>
void FeedHandlers(Component& component, const std::string& text, std::initializer_list<int> ids) {
    for (int id : ids) {
        component.StartResponseParser(text.c_str(), static_cast<int>(text.size()));
        component.OnUpdateSuccess(id);
        component.StartResponseParser(text.c_str(), static_cast<int>(text.size()));
        component.OnUpdateFailure(id);
    }
}
// Keeps the requests it is asked to send, which sets the trophy-icon kind the replies follow.
class OfflineUser : public ZoltPlayerUser {
public:
    int SendByGet(const char* request) override {
        static_cast<void>(request);
        return 1;
    }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The configuration saves its file in the working folder: a folder of the target's own for
    // the run of each input, and back after it, since libFuzzer's corpus paths are relative.
    static TempDir folder;
    static const int home = open(".", O_RDONLY | O_DIRECTORY);
    if (home < 0 || chdir(folder.Path().c_str()) != 0) return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);

    ZoltPlayerSereverConfig::Reset();
    ZoltPlayerSereverConfig config("1.0.3", 7);
    FeedHandlers(config, text, {ZoltPlayerSereverConfig::GetServerConfigFunction, 2});
    ZoltPlayerLogin login;
    FeedHandlers(login, text,
                 {ZoltPlayerLogin::RegisterFunction, ZoltPlayerLogin::LoginFunction,
                  ZoltPlayerLogin::KeepAliveFunction, ZoltPlayerLogin::LogoutFunction,
                  ZoltPlayerLogin::ApnsInfoFunction, ZoltPlayerLogin::ProductInfoFunction,
                  ZoltPlayerLogin::ServerTimeStampFunction});
    ZoltPlayerUserFriend friends;
    FeedHandlers(
        friends, text,
        {ZoltPlayerUserFriend::GetFriendsFunction, ZoltPlayerUserFriend::GetFriendsCountFunction});
    for (int scoreData : {0, 2, -1}) {
        ZoltPlayerLeaderboard board;
        board.scoreDataCount = scoreData;
        FeedHandlers(board, text,
                     {ZoltPlayerLeaderboard::UploadScoreFunction,
                      ZoltPlayerLeaderboard::RankingsFunction,
                      ZoltPlayerLeaderboard::RankingsAroundFunction});
    }
    ZoltPlayerMessage messages;
    FeedHandlers(messages, text,
                 {ZoltPlayerMessage::GetMessageCountFunction,
                  ZoltPlayerMessage::GetMessageHeaderFunction,
                  ZoltPlayerMessage::ReadMessageFunction, ZoltPlayerMessage::GetSentCountFunction,
                  ZoltPlayerMessage::GetSentHeaderFunction, ZoltPlayerMessage::ReadSentFunction});
    for (int index = -1; index <= messages.getMsgListCount(); ++index) {
        std::unique_ptr<char[]> name = messages.getMsgDesUserName(index, 0);
        if (name && std::strlen(name.get()) > ZoltPlayerMessage::UserEntryLength) __builtin_trap();
    }
    // Every reply the user component keeps, and the three trophy-icon kinds.
    for (int kind = ZoltPlayerUser::FirstIconKind; kind <= ZoltPlayerUser::BothIconsKind; ++kind) {
        OfflineUser user;
        if (user.sendGetTrophyIcon(1, kind) != 1) __builtin_trap();
        FeedHandlers(user, text, {53, 58, 63, 64, 65,  67,  69,  70,  81,  84,
                                  89, 90, 98, 99, 101, 103, 116, 205, 217, 219});
        if (user.getNumberUserGameList() > static_cast<int>(size) + 1) __builtin_trap();
        if (user.getUserName() && std::strlen(user.getUserName()) > ZoltPlayerUser::UserNameLength)
            __builtin_trap();
    }
    for (int index = -1; index <= friends.GetFriendsCount(); ++index)
        if (friends.GetName(index) && !friends.GetUserNumber(index)) __builtin_trap();
    EndFuzzInput();
    if (fchdir(home) != 0) __builtin_trap();
    return 0;
}
