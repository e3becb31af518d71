#include "app/android/CGameConfig.h"

#include "platform/AndroidLog.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

namespace {
void Log(const char* text) {
    __android_log_write(ANDROID_LOG_INFO, "GAME", text);
}

void Append(char* buffer, size_t size, const char* format, const char* name, double value) {
    const size_t used = strnlen(buffer, size);
    if (used + 1 >= size) return;
    snprintf(buffer + used, size - used, format, name, value);
}

void AppendInt(char* buffer, size_t size, const char* name, int value) {
    const size_t used = strnlen(buffer, size);
    if (used + 1 >= size) return;
    snprintf(buffer + used, size - used, "%s: %d\n", name, value);
}
} // namespace

CGameConfig::CGameConfig() {
    Log("CGameConfig::CGameConfig()");
}

CGameConfig::~CGameConfig() {
    Log("CGameConfig::~CGameConfig()");
}

CGameConfig* CGameConfig::GetInstance() {
    static CGameConfig* instance = new CGameConfig;
    return instance;
}

char* CGameConfig::GetManufacturerBuffer() {
    return GetInstance()->m_sManufacturer;
}

char* CGameConfig::GetModelBuffer() {
    return GetInstance()->m_sModel;
}

char* CGameConfig::GetCPUNameBuffer() {
    return GetInstance()->m_sCPUName;
}

char* CGameConfig::GetGPUNameBuffer() {
    return GetInstance()->m_sGPUName;
}

float* CGameConfig::GetCPUFreqPtr() {
    return &GetInstance()->m_fCPUFreq;
}

void CGameConfig::RunConfig() {
    Log("Config()");
    GetInstance()->Config();
}

void CGameConfig::Config() {
    Log("CGameConfig::Config()");
    AutoConfig();
    ManualConfig();
    ApplyConfig();
}

void CGameConfig::AutoConfig() {
    Log("CGameConfig::AutoConfig()");
    CalculateDevicePower();
    m_isEnableAdjustSaturation = true;
    Log("========CGameConfig::AutoConfig()");
}

void CGameConfig::CalculateDevicePower() {
    Log("CGameConfig::CalculateDevicePower()");
    m_iCPUProfile = CPUClass(m_fCPUFreq);
    m_iGPUProfile = GPUClass(m_sGPUName);
    __android_log_print(ANDROID_LOG_INFO, "GAME", "CPUProfile: %d", m_iCPUProfile);
    __android_log_print(ANDROID_LOG_INFO, "GAME", "GPUProfile: %d", m_iGPUProfile);
}

void CGameConfig::ManualConfig() {
    Log("CGameConfig::ManualConfig()");
}

void CGameConfig::ApplyConfig() {
    Log("CGameConfig::ApplyConfig()");
}

void CGameConfig::SaveConfig() {
    Log("CGameConfig::SaveConfig()");
}

void CGameConfig::LoadConfig() {
    Log("CGameConfig::LoadConfig()");
}

void CGameConfig::GetCurrentConfig(char* buffer, size_t size) const {
    Log("CGameConfig::GetCurrentConfig(buffer)");
    if (!buffer || size == 0) return;
    AppendInt(buffer, size, "m_iCPUProfile", m_iCPUProfile);
    AppendInt(buffer, size, "m_iGPUProfile", m_iGPUProfile);
    AppendInt(buffer, size, "m_iFPSOptimize", m_iFPSOptimize);
    const size_t used = strnlen(buffer, size);
    if (used + 1 < size)
        snprintf(buffer + used, size - used,
                 m_isEnableAdjustSaturation ? "%s: true\n" : "%s: false\n",
                 "m_isEnableAdjustSaturation");
    Append(buffer, size, "%s: %f\n", "m_fRedAmount", m_fRedAmount);
    Append(buffer, size, "%s: %f\n", "m_fGreenAmount", m_fGreenAmount);
    Append(buffer, size, "%s: %f\n", "m_fBlueAmount", m_fBlueAmount);
}

int CGameConfig::CPUClass(float frequency) {
    if (frequency >= 1200000.0f) return 3;
    if (frequency >= 1000000.0f) return 2;
    if (frequency > 0.0f) return 1;
    return 0;
}

int CGameConfig::GPUClass(const char* gpuName) {
    std::string name = gpuName ? gpuName : "";
    for (char& c : name) c = char(tolower(static_cast<unsigned char>(c)));
    // The model number: the first run of digits; large values saturate rather than overflow.
    long model = 0;
    const size_t first = name.find_first_of("0123456789");
    for (size_t i = first; i != std::string::npos && i < name.size() && isdigit(name[i]); ++i)
        model = model > 100000000 ? model : model * 10 + (name[i] - '0');
    if (name.find("adreno") != std::string::npos) return model > 205 ? 0 : model == 205 ? 2 : 1;
    if (name.find("powervr sgx") != std::string::npos)
        return model >= 540 ? 0 : model >= 530 ? 2 : 1;
    return 0;
}
