/*
 * Turns the device's maker, model and chip texts and two game ids into static flags, then copies
 * three of them into render and scatter settings. Apply needs a table that has been read, and
 * PushRenderSettings must follow Apply because it passes on the values of that moment.
 */
#include "app/android/DeviceQuirks.h"

#include "app/android/DeviceConfigTable.h"
#include "game/ai/population/ProcArea.h"
#include "render/driver/GpuStateCache.h"
#include "render/effects/TechniqueRegistry.h"

#include <cstring>
#include <initializer_list>

bool DeviceQuirks::hidePopupElement24 = false;
bool DeviceQuirks::gpuScatterMeshes = false;
bool DeviceQuirks::altCharacterTechnique = false;
bool DeviceQuirks::reversedDepth = false;
bool DeviceQuirks::altGameIdVariant = false;

namespace {

bool IsOneOf(const char* text, std::initializer_list<const char*> names) {
    for (const char* name : names) {
        if (strcmp(text, name) == 0) return true;
    }
    return false;
}

} // namespace

void DeviceQuirks::Apply(const DeviceConfigTable& table, const char* configuredGameId,
                         const char* secondGameId, bool otherScreenSize) {
    const char* maker = table.GetManufacturer();
    const char* model = table.GetModel();
    const char* chip = table.GetGraphicsChip();

    // Model "PG41200" counts here with maker "HTC", while the depth rule below takes the model
    // from any maker.
    if (strcmp(maker, "SHARP") == 0 ||
        (strcmp(maker, "HTC") == 0 && strcmp(model, "PG41200") == 0) ||
        IsOneOf(model,
                {"HTC Flyer P512", "Xoom", "DROID X2", "T-01C", "IS04", "IS11T", "IM-A760S"}) ||
        otherScreenSize)
        hidePopupElement24 = true;

    // The whole chip text must match: "Mali-400 MP" sets the flag, "Mali-400 MP4" clears it.
    gpuScatterMeshes = IsOneOf(chip, {"Mali-400 MP", "NVIDIA Tegra", "ULP GeForce"});

    if (IsOneOf(model, {"DROID BIONIC", "MB865", "ST15i", "DROID3", "DROID 3", "XT860"}))
        altCharacterTechnique = true;

    if (IsOneOf(model, {"HTC Flyer P512", "MediaPad", "HTC PG09410", "HUAWEI MediaPad",
                        "HTC Jetstream", "SAMSUNG-SGH-I717", "PG41200", "PG86100", "HTC Flyer p512",
                        "SHV-120S", "SHV-120K", "SHV-E120L", "SHV-E120S"}))
        reversedDepth = true;

    // The null tests come first because strcmp needs two real texts.
    if (configuredGameId && secondGameId && strcmp(configuredGameId, secondGameId) == 0)
        altGameIdVariant = true;
}

// Needed before Apply evaluates a different device, since four of the flags would otherwise carry
// over.
void DeviceQuirks::Clear() {
    hidePopupElement24 = false;
    gpuScatterMeshes = false;
    altCharacterTechnique = false;
    reversedDepth = false;
    altGameIdVariant = false;
}

void DeviceQuirks::PushRenderSettings() {
    InvertedDepthFlag = reversedDepth ? 1 : 0;
    TechniqueRegistry::SetCharacterTechniqueSubstitution(altCharacterTechnique);
    ProcArea::scatterEnabled = gpuScatterMeshes;
}
