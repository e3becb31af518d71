/*
 * Reads and checks the version word that opens a model record, and fetches the frame number
 * without requiring a System or a renderer to exist.
 */
#include "scene/models/ModelReading.h"

#include "engine/core/DataReader.h"
#include "engine/core/Stream.h"
#include "engine/core/System.h"
#include "render/driver/Renderer.h"
#include "scene/models/ModelFileFormat.h"

bool ReadRecordVersion(DataReader& reader, const char* what) {
    uint32_t version = 0;
    if (!reader.U32(version)) return false;
    if (version == ModelFile::RecordVersion) return true;
    // Only a wrong version is reported here; a failed read returns above.
    return reader.Fail("%s: %s version %u", reader.GetStream().GetName().c_str(), what, version);
}

uint32_t CurrentRendererFrame() {
    System* system = System::GetInstance();
    Renderer* renderer = system ? system->GetRenderer() : nullptr;
    return renderer ? renderer->GetFrameNumber() : 0;
}
