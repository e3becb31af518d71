#include "tests/support/TechniqueTestBed.h"

#include "app/android/EngineHooks.h"
#include "engine/core/FileSystem.h"
#include "engine/core/System.h"
#include "render/effects/TechniqueRegistry.h"

#include <vector>

TechniqueTestBed::TechniqueTestBed() {
    if (!gl.IsValid()) return;
    TechniqueRegistry::Destroy();
    FileSystem::DestroyInstance();
    if (!FileSystem::GetInstance()->MountDirectory(PooledString(folder.Path().c_str()),
                                                   PooledString("*")))
        return;
    System::SetApplication(nullptr, "Techniques");
    InstallEngineHooks();
    System::Init(false, 0);
    renderer = dynamic_cast<GLES2Renderer*>(System::GetInstance()->GetRenderer());
}

TechniqueTestBed::~TechniqueTestBed() {
    TechniqueRegistry::Destroy();
    if (System::GetInstance()) System::Shutdown();
    FileSystem::DestroyInstance();
    TechniqueRegistry::SetCharacterTechniqueSubstitution(false);
}

void TechniqueTestBed::Write(const std::string& name, const std::string& text) {
    folder.Write(name, text);
    FileSystem::GetInstance()->RescanAll();
}

Technique* TechniqueTestBed::Load(const std::string& name, const std::string& text) {
    Write(name, text);
    return TechniqueRegistry::GetInstance()->Load(PooledString(name.c_str()));
}

std::string ShaderSourceOf(unsigned shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_SHADER_SOURCE_LENGTH, &length);
    std::vector<char> text(size_t(length > 0 ? length : 0) + 1, '\0');
    glGetShaderSource(shader, GLsizei(text.size()), nullptr, text.data());
    return text.data();
}
