#pragma once
// The offer-wall client's one connection to the platform's web host and its five steps: a
// retrieve query in flight, its reply to be read, a clear query in flight, its reply to be
// judged, idle. The game's logic step advances it by one poll.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class ZoltPlayerHttp;

class TapjoyLinkGrabber {
public:
    static constexpr int32_t StepIdle = 0;
    static constexpr int32_t StepRetrieving = 1;
    static constexpr int32_t StepUpdateRetrieving = 2;
    static constexpr int32_t StepClearing = 3;
    static constexpr int32_t StepUpdateClearing = 4;
    // The script URL is the scheme, the offer-wall host and the path.
    static constexpr const char* ScriptScheme = "http://";
    static constexpr const char* ScriptPath = "/ope/tapjoy.php";

    // Gets each reply, null when there was none or the exchange failed.
    using ReplyCallback = std::function<void(const char* reply)>;
    // Step 2 reads the retrieve reply, step 4 judges the clear reply.
    using StepCallback = std::function<void()>;

    TapjoyLinkGrabber(ReplyCallback onReply, StepCallback readItems, StepCallback judgeClear);
    ~TapjoyLinkGrabber();
    TapjoyLinkGrabber(const TapjoyLinkGrabber&) = delete;
    TapjoyLinkGrabber& operator=(const TapjoyLinkGrabber&) = delete;

    // Each sends the query (already filled) as a GET to the script URL; the log names it with
    // the device id left out.
    void SendRetrieve(const std::string& query, const std::string& logged);
    void SendClear(const std::string& query, const std::string& logged);
    void Update();

    int32_t GetStep() const { return step; }

private:
    void Send(const std::string& query, const char* what, const std::string& logged);
    // True once the exchange in flight has ended.
    bool Poll();
    // The ended exchange's body; null when it failed or had none.
    const char* Reply() const;

    std::unique_ptr<ZoltPlayerHttp> connection;
    ReplyCallback onReply;
    StepCallback readItems;
    StepCallback judgeClear;
    int32_t step = StepIdle;
};
