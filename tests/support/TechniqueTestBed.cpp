/*
 * Brings up a GL context, a mounted System and the technique registry together for tests that
 * compile techniques. Without a valid context the constructor stops early and renderer stays null.
 * Load writes the file first, then asks the registry for it by name.
 */
#include "tests/support/TechniqueTestBed.h"

#include "render/effects/TechniqueRegistry.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

TechniqueTestBed::TechniqueTestBed() {
    if (!gl.IsValid()) return;
    // Drops techniques kept from an earlier test before a new System starts.
    TechniqueRegistry::Destroy();
    renderer = system.Start("Techniques");
}

TechniqueTestBed::~TechniqueTestBed() {
    // The techniques go while the renderer and the file system they use are there.
    TechniqueRegistry::Destroy();
    system.Stop();
    // This setting is static and would otherwise carry over into the next test.
    TechniqueRegistry::SetCharacterTechniqueSubstitution(false);
}

void TechniqueTestBed::Write(const std::string& name, const std::string& text) {
    system.Write(name.c_str(), std::vector<uint8_t>(text.begin(), text.end()));
}

void TechniqueTestBed::CopyGameShaders() {
    const std::filesystem::path folder = std::string(TARNWICK_SOURCE_DIR) + "/data/shaders";
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::ifstream file(entry.path(), std::ios::binary);
        std::stringstream text;
        // An empty file sets the fail bit on text, but str() still gives an empty string.
        text << file.rdbuf();
        Write(entry.path().filename().string(), text.str());
    }
}

Technique* TechniqueTestBed::Load(const std::string& name, const std::string& text) {
    Write(name, text);
    return TechniqueRegistry::GetInstance()->Load(PooledString(name.c_str()));
}

std::string ShaderSourceOf(unsigned shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_SHADER_SOURCE_LENGTH, &length);
    // GL reports length 0 for a shader without source; the extra byte keeps the buffer non-empty
    // and terminated.
    std::vector<char> text(size_t(length > 0 ? length : 0) + 1, '\0');
    glGetShaderSource(shader, GLsizei(text.size()), nullptr, text.data());
    return text.data();
}
