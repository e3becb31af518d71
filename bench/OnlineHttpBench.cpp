// The online client's HTTP costs against libcurl on the same loopback server: an idle step,
// a step waiting on a silent server, and whole fetches of 100 KB and 1 MB, both back to back and
// paced as the game's steps are; and the request encoding against Base64.
#include "online/net/SockUtility.h"
#include "online/net/ZoltPlayerHttp.h"
#include "online/platform/SSEncDec.h"
#include "tests/support/LoopbackHttpServer.h"

#include "bench/PeerRatio.h"
#include "bench/ThreadCpu.h"
#include "bench/TwoCores.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <gloox/base64.h>

#include <algorithm>
#include <string>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

namespace {

constexpr uint32_t Loopback = 0x0100007F;

void ResolveToLoopback() {
    SockUtility::SetResolver([](const std::string&, uint32_t& address) {
        address = Loopback;
        return true;
    });
}

// Serves the same reply to every connection, forever.
void ServeForever(LoopbackHttpServer& server, const std::string& reply, int connections) {
    for (int i = 0; i < connections; ++i) server.Queue(LoopbackHttpServer::Reply(reply));
}

void BM_IdleUpdateRequest(benchmark::State& state) {
    ZoltPlayerHttp http("127.0.0.1", "1", nullptr);
    for (auto _ : state) {
        http.UpdateRequest();
        benchmark::DoNotOptimize(http.IsInProgress());
    }
    state.counters["socket_calls_per_step"] = 0;
}
BENCHMARK(BM_IdleUpdateRequest);

void BM_CurlMultiPerformIdle(benchmark::State& state) {
    CURLM* multi = curl_multi_init();
    int running = 0;
    for (auto _ : state) {
        curl_multi_perform(multi, &running);
        benchmark::DoNotOptimize(running);
    }
    curl_multi_cleanup(multi);
}
BENCHMARK(BM_CurlMultiPerformIdle);

// A step of a request whose server never answers: one receive that would block per step.
void BM_WaitingUpdateRequest(benchmark::State& state) {
    ResolveToLoopback();
    LoopbackHttpServer server;
    server.Queue([](LoopbackConnection& c, LoopbackHttpServer&) { c.Stall(); });
    std::string host = server.HostSetting();
    ZoltPlayerHttp http(host.c_str(), "1", nullptr);
    http.sendByGet("/", "q");
    while (http.GetState() != ZoltPlayerHttp::StateReadingHeader && !http.IsErrorOccurred())
        http.UpdateRequest();
    for (auto _ : state) http.UpdateRequest();
    state.counters["socket_calls_per_step"] = 1;
    http.Cancel();
    server.Stop();
}
BENCHMARK(BM_WaitingUpdateRequest);

void BM_CurlMultiPerformWaiting(benchmark::State& state) {
    LoopbackHttpServer server;
    server.Queue([](LoopbackConnection& c, LoopbackHttpServer&) { c.Stall(); });
    std::string url = "http://" + server.HostSetting() + "/";
    CURL* easy = curl_easy_init();
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    CURLM* multi = curl_multi_init();
    curl_multi_add_handle(multi, easy);
    int running = 0;
    for (int i = 0; i < 1000; ++i) curl_multi_perform(multi, &running);
    for (auto _ : state) curl_multi_perform(multi, &running);
    curl_multi_remove_handle(multi, easy);
    curl_easy_cleanup(easy);
    curl_multi_cleanup(multi);
    server.Stop();
}
BENCHMARK(BM_CurlMultiPerformWaiting);

void BM_FetchOurs(benchmark::State& state) {
    if (!HasTwoCores(state, "the loopback server")) return;
    ResolveToLoopback();
    LoopbackHttpServer server;
    std::string reply = LoopbackHttpServer::Response(
        200, "OK", std::string(static_cast<size_t>(state.range(0)), 'b'));
    std::string host = server.HostSetting();
    ZoltPlayerHttp http(host.c_str(), "1", nullptr);
    int64_t steps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ServeForever(server, reply, 1);
        state.ResumeTiming();
        http.sendByGet("/", "q");
        while (http.IsInProgress()) {
            http.UpdateRequest();
            ++steps;
        }
        if (http.GetResponseLen() != state.range(0)) state.SkipWithError("short body");
    }
    state.counters["steps_per_fetch"] =
        benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kAvgIterations);
    state.SetBytesProcessed(state.iterations() * state.range(0));
    server.Stop();
}
BENCHMARK(BM_FetchOurs)->Arg(100 * 1000)->Arg(1000 * 1000)->Unit(benchmark::kMillisecond);

size_t Discard(char*, size_t size, size_t count, void* total) {
    *static_cast<size_t*>(total) += size * count;
    return size * count;
}

void BM_FetchCurl(benchmark::State& state) {
    if (!HasTwoCores(state, "the loopback server")) return;
    LoopbackHttpServer server;
    std::string reply = LoopbackHttpServer::Response(
        200, "OK", std::string(static_cast<size_t>(state.range(0)), 'b'));
    std::string url = "http://" + server.HostSetting() + "/?q";
    CURL* easy = curl_easy_init();
    size_t total = 0;
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, Discard);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &total);
    curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L);
    for (auto _ : state) {
        state.PauseTiming();
        ServeForever(server, reply, 1);
        total = 0;
        state.ResumeTiming();
        curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
        curl_easy_perform(easy);
        if (total != static_cast<size_t>(state.range(0))) state.SkipWithError("short body");
    }
    curl_easy_cleanup(easy);
    state.SetBytesProcessed(state.iterations() * state.range(0));
    server.Stop();
}
BENCHMARK(BM_FetchCurl)->Arg(100 * 1000)->Arg(1000 * 1000)->Unit(benchmark::kMillisecond);

// The game steps its client every 40 ms, so that by each step the socket holds what arrived
// meanwhile, and the time between steps is not the client's. Paced fetches wait on the socket
// before each step outside the measure and count only the thread's CPU time inside the steps:
// ours one UpdateRequest a step, libcurl one curl_multi_perform a step after curl_multi_wait.
// One benchmark alternates the two, so that both meet the same load; counters: each one's CPU
// time per megabyte received, steps per fetch, and the ratio (ours over libcurl's).
constexpr int PaceTimeoutMs = 1000;

// The thread's CPU time inside the measured steps. Reading the thread's clock is a system call
// whose own cost would count against the side that takes more steps: the cost of an empty
// measure is taken off each step.
class StepClock {
public:
    StepClock() {
        constexpr int Rounds = 2000;
        const double first = ThreadCpuMs();
        for (int i = 0; i < Rounds; ++i) {
            const double start = ThreadCpuMs();
            emptyMs += ThreadCpuMs() - start;
        }
        // Each round read the clock twice, and the reads around the loop once each.
        emptyMs = std::min(emptyMs, ThreadCpuMs() - first) / Rounds;
    }
    template <class Step>
    void Measure(Step&& step) {
        const double start = ThreadCpuMs();
        step();
        totalMs += ThreadCpuMs() - start - emptyMs;
        ++steps;
    }
    double Ms() const { return totalMs; }
    int64_t Steps() const { return steps; }

private:
    double emptyMs = 0;
    double totalMs = 0;
    int64_t steps = 0;
};

// The descriptor of this process's socket whose peer is the loopback port, or -1.
int SocketConnectedTo(uint16_t port) {
    for (int fd = 0; fd < 1024; ++fd) {
        sockaddr_in peer{};
        socklen_t size = sizeof peer;
        if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &size) == 0 &&
            peer.sin_family == AF_INET && ntohs(peer.sin_port) == port)
            return fd;
    }
    return -1;
}

void WaitReadable(int fd) {
    pollfd p{fd, POLLIN, 0};
    poll(&p, 1, PaceTimeoutMs);
}

// One paced fetch by our client; false when its body came short.
bool PacedFetchOurs(ZoltPlayerHttp& http, uint16_t port, int64_t size, StepClock& clock) {
    clock.Measure([&] { http.sendByGet("/", "q"); });
    int fd = -1;
    while (http.IsInProgress()) {
        // Until the request is out there is nothing to read: those steps go back to back.
        const int state = http.GetState();
        if (state == ZoltPlayerHttp::StateReadingHeader ||
            state == ZoltPlayerHttp::StateReadingBody) {
            if (fd < 0) fd = SocketConnectedTo(port);
            if (fd >= 0) WaitReadable(fd);
        }
        clock.Measure([&] { http.UpdateRequest(); });
    }
    return http.GetResponseLen() == size;
}

// One paced fetch by libcurl's multi interface; false when its body came short.
bool PacedFetchCurl(CURLM* multi, CURL* easy, const size_t& total, int64_t size, StepClock& clock) {
    int running = 1;
    clock.Measure([&] {
        curl_multi_add_handle(multi, easy);
        curl_multi_perform(multi, &running);
    });
    while (running > 0) {
        int ready = 0;
        curl_multi_wait(multi, nullptr, 0, PaceTimeoutMs, &ready);
        clock.Measure([&] { curl_multi_perform(multi, &running); });
    }
    clock.Measure([&] { curl_multi_remove_handle(multi, easy); });
    return total == static_cast<size_t>(size);
}

void BM_PacedFetch(benchmark::State& state) {
    if (!HasTwoCores(state, "the loopback server")) return;
    ResolveToLoopback();
    const int64_t size = state.range(0);
    LoopbackHttpServer server;
    const std::string reply =
        LoopbackHttpServer::Response(200, "OK", std::string(static_cast<size_t>(size), 'b'));
    const std::string host = server.HostSetting();
    ZoltPlayerHttp http(host.c_str(), "1", nullptr);
    const std::string url = "http://" + host + "/?q";
    CURL* easy = curl_easy_init();
    size_t total = 0;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, Discard);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &total);
    curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L);
    CURLM* multi = curl_multi_init();
    StepClock ours, curl;
    for (auto _ : state) {
        ServeForever(server, reply, 2);
        total = 0;
        if (!PacedFetchOurs(http, server.Port(), size, ours) ||
            !PacedFetchCurl(multi, easy, total, size, curl)) {
            state.SkipWithError("short body");
            break;
        }
    }
    curl_multi_cleanup(multi);
    curl_easy_cleanup(easy);
    server.Stop();
    const double fetches = double(std::max<int64_t>(int64_t(state.iterations()), 1));
    const double megabytes = fetches * double(size) / 1e6;
    state.counters["ours_cpu_us_per_mb"] = ours.Ms() * 1e3 / megabytes;
    state.counters["curl_cpu_us_per_mb"] = curl.Ms() * 1e3 / megabytes;
    state.counters["ours_steps"] = double(ours.Steps()) / fetches;
    state.counters["curl_steps"] = double(curl.Steps()) / fetches;
    state.counters["ratio"] = curl.Ms() > 0 ? ours.Ms() / curl.Ms() : 0.0;
}
BENCHMARK(BM_PacedFetch)->Arg(100 * 1000)->Arg(1000 * 1000)->Unit(benchmark::kMillisecond);

std::string Request4K() {
    std::string text;
    while (text.size() < 4096) text += "f|12|i|3|pgi|7|u|player|key|value|";
    text.resize(4096);
    return text;
}

void BM_SSEncDecEncode4K(benchmark::State& state) {
    std::string text = Request4K();
    for (auto _ : state) {
        char* blob = SSEncDec_String2Blob(text.c_str());
        benchmark::DoNotOptimize(blob);
        delete[] blob;
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_SSEncDecEncode4K);

void BM_SSEncDecDecode4K(benchmark::State& state) {
    std::string text = Request4K();
    char* blob = SSEncDec_String2Blob(text.c_str());
    for (auto _ : state) {
        char* back = SSEncDec_Blob2String(blob);
        benchmark::DoNotOptimize(back);
        delete[] back;
    }
    delete[] blob;
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_SSEncDecDecode4K);

void BM_GlooxBase64Encode4K(benchmark::State& state) {
    std::string text = Request4K();
    for (auto _ : state) benchmark::DoNotOptimize(gloox::Base64::encode64(text));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_GlooxBase64Encode4K);

void BM_GlooxBase64Decode4K(benchmark::State& state) {
    std::string encoded = gloox::Base64::encode64(Request4K());
    for (auto _ : state) benchmark::DoNotOptimize(gloox::Base64::decode64(encoded));
    state.SetBytesProcessed(state.iterations() * 4096);
}
BENCHMARK(BM_GlooxBase64Decode4K);

} // namespace

int main(int argc, char** argv) {
    return RunWithPeerRatios(argc, argv,
                             {{"BM_IdleUpdateRequest", "BM_CurlMultiPerformIdle"},
                              {"BM_WaitingUpdateRequest", "BM_CurlMultiPerformWaiting"},
                              {"BM_FetchOurs/100000", "BM_FetchCurl/100000"},
                              {"BM_FetchOurs/1000000", "BM_FetchCurl/1000000"}});
}
