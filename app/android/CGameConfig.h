#pragma once
// The device profile: the device texts the host reports at start-up and the CPU and GPU
// classes derived from them. One instance, created on first use and never destroyed; filled
// on the thread that runs the host's init export and only read afterwards.
#include <cstddef>

class CGameConfig {
public:
    // Each text holds at most 39 characters and a terminator.
    static constexpr size_t TextSize = 40;

    int m_iCPUProfile = 0; // 0..3
    int m_iGPUProfile = 0; // 0..2
    int m_iFPSOptimize = 0;
    bool m_isEnableAdjustSaturation = true;
    float m_fUnusedAmount = 0.0f;
    float m_fRedAmount = 0.0f;
    float m_fGreenAmount = 0.0f;
    float m_fBlueAmount = 0.0f;
    char m_sManufacturer[TextSize] = {};
    char m_sModel[TextSize] = {};
    char m_sCPUName[TextSize] = {};
    float m_fCPUFreq = 0.0f;
    char m_sGPUName[TextSize] = {};

    CGameConfig();
    ~CGameConfig();

    static CGameConfig* GetInstance();
    // The device text fields, kTextSize bytes each, for the start-up code to copy into.
    static char* GetManufacturerBuffer();
    static char* GetModelBuffer();
    static char* GetCPUNameBuffer();
    static char* GetGPUNameBuffer();
    static float* GetCPUFreqPtr();
    // Logs "Config()" and runs Config on the instance.
    static void RunConfig();

    void Config();
    void AutoConfig();
    void CalculateDevicePower();
    void ManualConfig();
    void ApplyConfig();
    void SaveConfig();
    void LoadConfig();
    // Appends the settings, one "name: value" line each, to the text already in the buffer,
    // as far as the buffer's size allows.
    void GetCurrentConfig(char* buffer, size_t size) const;

    static int CPUClass(float frequency);
    static int GPUClass(const char* gpuName);
};
