// A render-state element of XML: every attribute of blending, culling, alpha and depth tests
// and stencil, read into the GLES2 block, which is then applied to the state cache.
#include "render/driver/RenderState.h"
#include "tests/fuzz/FuzzInput.h"

#include <tinyxml.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TiXmlDocument document;
    document.Parse(FuzzText(data, size).c_str());
    RenderState state;
    state.ReadXml(document.FirstChildElement("renderstate"));
    state.GetQueueClass();
    state.Apply();
    EndFuzzInput();
    return 0;
}
