// A render-state element of XML: every attribute of blending, culling, alpha and depth tests
// and stencil, read into the GLES2 block, which is then applied to the state cache.
#include "engine/core/XmlDocument.h"
#include "render/driver/RenderState.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    XmlDocument document;
    document.Parse(FuzzText(data, size), "renderstate");
    RenderState state;
    state.ReadXml(document.FirstChildElement("renderstate"));
    state.GetQueueClass();
    state.Apply();
    EndFuzzInput();
    return 0;
}
