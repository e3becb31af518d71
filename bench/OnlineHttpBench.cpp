// The online client's HTTP costs against libcurl on the same loopback server: an idle step,
// a step waiting on a silent server, and whole fetches of 100 KB and 1 MB; and the request
// encoding against Base64.
#include "online/net/SockUtility.h"
#include "online/net/ZoltPlayerHttp.h"
#include "online/platform/SSEncDec.h"
#include "tests/support/LoopbackHttpServer.h"

#include "bench/PeerRatio.h"
#include "bench/TwoCores.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <gloox/base64.h>

#include <string>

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
