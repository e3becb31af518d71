// What the QVLive library reads of the outside: "oconf.bar" for its game version, and the
// platform's login, friends, avatar and leaderboard replies as its components hand them on.
#include "online/ZoltPlayerSereverConfig.h"
#include "online/platform/ZoltPlayerLeaderboard.h"
#include "online/platform/ZoltPlayerLogin.h"
#include "online/platform/ZoltPlayerUser.h"
#include "online/platform/ZoltPlayerUserFriend.h"
#include "social/networks/CQVLive.h"
#include "tests/fuzz/FuzzInput.h"
#include "tests/support/TempDir.h"

#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {
void Feed(ZoltPlayerWebComponent* component, const std::string& text, int functionId) {
    if (!component) return;
    component->StartResponseParser(text.c_str(), static_cast<int>(text.size()));
    component->OnUpdateSuccess(functionId);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The files are opened by bare name: a folder of the target's own for each input, and back
    // after it, since libFuzzer's corpus paths are relative.
    static TempDir folder;
    static const int home = open(".", O_RDONLY | O_DIRECTORY);
    if (home < 0 || chdir(folder.Path().c_str()) != 0) return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    folder.Write("oconf.bar", text);
    const std::string version = CQVLive::LoadGameVersion();
    if (version.size() > size + std::strlen("1.0.1")) __builtin_trap();

    ZoltPlayerSereverConfig::Reset();
    CQVLive::DestroyInstance();
    CQVLive* library = CQVLive::GetInstance();
    library->Login();
    library->GetFriends();
    library->GetMyAvatar();
    library->GetLeaderboard(1, 0, 10, 1, true);
    Feed(library->GetLoginComponent(), text, ZoltPlayerLogin::LoginFunction);
    if (std::strlen(library->GetUid()) >= CQVLive::UidCapacity) __builtin_trap();
    Feed(library->GetFriendsComponent(), text, ZoltPlayerUserFriend::GetFriendsFunction);
    Feed(library->GetUserComponent(), text, ZoltPlayerUser::GetUserAvatarFunction);
    Feed(library->GetUserComponent(), text, ZoltPlayerUser::DownloadUserAvatarFunction);
    Feed(library->GetLeaderboardComponent(), text, ZoltPlayerLeaderboard::RankingsFunction);
    library->OnRequestFailure(ZoltPlayerLogin::LoginFunction, static_cast<int>(size));
    CQVLive::DestroyInstance();
    EndFuzzInput();
    if (fchdir(home) != 0) return 0;
    return 0;
}
