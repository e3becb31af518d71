// "snsconfig.xml": the social networks per platform and the Facebook application id.
#include "social/front/SNSConfig.h"
#include "social/front/SNSHostHooks.h"
#include "tests/fuzz/FuzzInput.h"

#include <string>

namespace {
std::string configPath;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    configPath = WriteFuzzFile(data, size);
    SNSHostHooks hooks;
    hooks.makeDataPath = [](const char*) { return configPath; };
    hooks.facebookSetAppId = [](const char*) {};
    SetSNSHostHooks(hooks);
    SNSConfig().clear();
    LoadSNSConfig();
    EndFuzzInput();
    return 0;
}
