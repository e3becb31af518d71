/*
 * Sets up and tears down the process-wide state that platform component tests depend on: the
 * current directory, the configuration host and the static configuration. Components are driven by
 * repeated updates until the observer records something, or are fed a reply directly without a
 * connection. Requests captured by the loopback server are cut out and decoded for comparison.
 */
#include "tests/online/platform/PlatformTestBed.h"

#include "online/platform/SSEncDec.h"

#include <memory>
#include <unistd.h>

// An empty previous means the change of folder did not happen, and the destructor then stays where
// it is.
WorkingFolder::WorkingFolder() {
    char here[4096];
    if (getcwd(here, sizeof here)) previous = here;
    if (chdir(dir.Path().c_str()) != 0) previous.clear();
}

// Runs before the TempDir member is destroyed, so the process has left the folder by then.
WorkingFolder::~WorkingFolder() {
    if (!previous.empty()) static_cast<void>(chdir(previous.c_str()));
}

PlatformTestBed::PlatformTestBed() {
    ZoltPlayerSereverConfig::Reset();
    ZoltPlayerSereverConfig::SetConfigurationHost(server.HostSetting().c_str());
}

PlatformTestBed::~PlatformTestBed() {
    server.Stop();
    ZoltPlayerSereverConfig::Reset();
    ZoltPlayerSereverConfig::SetConfigurationHost(nullptr);
}

bool PlatformTestBed::RunToOutcome(ZoltPlayerWebComponent& component, int passes) {
    // Counts from the current size, so outcomes of earlier requests do not satisfy the wait.
    size_t before = observer.outcomes.size();
    return StepUntil([&] { component.Update(); }, [&] { return observer.outcomes.size() > before; },
                     passes);
}

void PlatformTestBed::FeedSuccess(ZoltPlayerWebComponent& component, int functionId,
                                  const std::string& payload) {
    // The parser must hold the payload before the success handler runs, as the handler is given
    // only the function id.
    component.StartResponseParser(payload.c_str(), static_cast<int>(payload.size()));
    component.OnUpdateSuccess(functionId);
}

LoopbackHttpServer::Script PlatformTestBed::Answer(const std::string& body) {
    return LoopbackHttpServer::Reply(LoopbackHttpServer::Response(200, "OK", body));
}

std::string PlatformTestBed::DecodedRequest(const std::string& captured) {
    size_t start = captured.find("b=");
    if (start == std::string::npos) return std::string();
    start += 2;
    size_t end = captured.find_first_of("& \r\n", start);
    // In a request line the blob ends at the space before HTTP/1.1; in a body it may run to the
    // end of the text, where npos takes the rest.
    std::string blob = captured.substr(start, end == std::string::npos ? end : end - start);
    std::unique_ptr<char[]> text(SSEncDec_Blob2String(blob.c_str()));
    return text ? std::string(text.get()) : std::string();
}

void PlatformTestBed::WriteConfigFile() {
    folder.Dir().Write("oconf.bar", "PGI: 1\n");
}

void PlatformTestBed::ConfigureService() {
    WriteConfigFile();
    config = std::make_unique<ZoltPlayerSereverConfig>("1.0.3", 7);
    ZoltPlayerSereverConfig::s_urlMap["ZoltnetURL"] =
        "http://" + server.HostSetting() + "/zn/api.php";
    // Moves of whole strings: GCC 12's Release build misreads the char* assign (-Wrestrict).
    ZoltPlayerSereverConfig::s_urlMap["type"] = std::string("2");
    ZoltPlayerSereverConfig::s_urlMap["ZNPHPVerNo"] = std::string("3");
}
