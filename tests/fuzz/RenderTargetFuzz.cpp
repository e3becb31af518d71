// A render-target element of XML: name, format, sizes, ratio, clear flags and colour, read into a
// target description. The element reader is what takes outside data, so the target here makes
// no GL objects.
#include "engine/core/XmlDocument.h"
#include "render/driver/RenderTargetBase.h"
#include "tests/fuzz/FuzzInput.h"

namespace {

class DescribedTarget : public RenderTargetBase {
public:
    DescribedTarget() : RenderTargetBase(nullptr) {}
    void Create(const PooledString&, const std::string&, const TargetSize&) override {}
    void ReleaseGpuObjects() override {}
    bool BindAndClear(bool) override { return false; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    XmlDocument document;
    if (document.Parse(FuzzText(data, size), "target")) {
        DescribedTarget target;
        target.ReadXml(document.FirstChildElement("target"));
    }
    EndFuzzInput();
    return 0;
}
