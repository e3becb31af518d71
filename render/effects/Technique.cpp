#include "render/effects/Technique.h"

#include "engine/core/IntegerText.h"
#include "engine/core/Log.h"
#include "engine/core/Stream.h"
#include "engine/core/System.h"
#include "engine/core/XmlDocument.h"
#include "render/driver/Renderer.h"

namespace {

constexpr int Version = 100;

// The name that passes for this driver carry; empty without a renderer.
PooledString DriverTargetName() {
    System* system = System::GetInstance();
    Renderer* renderer = system ? system->GetRenderer() : nullptr;
    return renderer ? renderer->GetTargetName() : PooledString();
}

} // namespace

Technique::Technique(const PooledString& name) : techniqueName(name) {}

bool Technique::SetStream(Stream* source) {
    stream = source;
    return source != nullptr;
}

void Technique::Unload() {
    passCount = 0;
}

int32_t Technique::Load() {
    Unload();
    if (!stream) return 0;
    stream->Open();
    stream->Seek(0);
    const uint32_t size = stream->GetSize();
    char* text =
        size < UINT32_MAX ? static_cast<char*>(System::GetScratchBuffer(0, size + 1)) : nullptr;
    if (!text) {
        LogPrintf("Technique %s: no room to read %u bytes", GetName().c_str(), size);
        stream->Close();
        return 0;
    }
    const int32_t read = stream->Read(text, size);
    text[read > 0 ? read : 0] = '\0';
    XmlDocument document;
    document.Parse(std::string_view(text, read > 0 ? size_t(read) : 0), GetName().c_str());
    System::FreeScratchBuffer(0);

    const TiXmlElement* root = document.FirstChildElement("technique");
    if (document.Error() || !root) {
        LogPrintf("Technique %s: no technique in the file (%s)", GetName().c_str(),
                  document.Error() ? document.ErrorDesc() : "no technique element");
    } else {
        const char* version = root->Attribute("version");
        if ((version ? ParseInt32(version) : Version) == Version)
            ReadXml(root);
        else
            LogPrintf("Technique %s: version %s is not read", GetName().c_str(), version);
    }
    stream->Close();
    return 0;
}

void Technique::ReadXml(const TiXmlElement* root) {
    if (!root) return;
    const char* name = root->Attribute("name");
    techniqueName = PooledString(name ? name : "");
    const PooledString driverTarget = DriverTargetName();
    for (const TiXmlElement* pass = root->FirstChildElement("pass"); pass;
         pass = pass->NextSiblingElement("pass")) {
        const char* target = pass->Attribute("target");
        if (!target || PooledString(target) == driverTarget) ++passCount;
    }
}
