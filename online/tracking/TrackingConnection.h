#pragma once
// The tracking manager's HTTP link to the event-tracking service: posts one JSON text at a time,
// is polled until the reply has come, judges it and hands it to the completion callback. Every
// exchange uses a fresh HTTP client.
#include <cstdint>
#include <memory>
#include <string>

class ZoltPlayerHttp;

namespace tralo {

class TrackingConnection {
public:
    // reply is the body (valid only during the call) or null.
    using Callback = void (*)(const char* reply, bool success, void* userData);

    static constexpr const char* PackageIdPath = "/get_last_sent_package_id.php";
    static constexpr const char* ContentType = "application/json";
    static constexpr size_t MaxUrlChars = 127;
    static constexpr int SuccessStatus = 200;

    // The host may end in ":port".
    explicit TrackingConnection(std::string host);
    ~TrackingConnection();
    TrackingConnection(const TrackingConnection&) = delete;
    TrackingConnection& operator=(const TrackingConnection&) = delete;

    void setCallback(Callback callback, void* userData);
    // Starts one exchange: the package-number request when the flag is set, else a package.
    void sendData(bool packageIdRequest, const char* body);
    // Advances the exchange in flight; calls the callback once when it has ended.
    void Update();
    // Drops the exchange in flight without calling the callback.
    void Cancel();
    bool IsFinished() const { return finished; }
    const std::string& GetHost() const { return host; }
    // The client of the next (or current) exchange; tests compare them.
    const ZoltPlayerHttp* GetClient() const { return client.get(); }

    // A reply is accepted with status 200 and "200" standing as a whole number in its body.
    static bool IsAccepted(int status, const char* body);

private:
    void Renew();

    std::unique_ptr<ZoltPlayerHttp> client;
    void* userData = nullptr;
    Callback callback = nullptr;
    bool finished = true;
    std::string host;
    std::string body;
    std::string url;
};

} // namespace tralo
