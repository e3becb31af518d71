#pragma once
// Technique files under test: a mounted temporary folder that tests write them into, and the
// System started with the GLES2 renderer on an offscreen surface, as passes are read and
// compiled for the System's renderer. Everything is shut down again when the bed goes.
#include "render/driver/GLES2Renderer.h"
#include "tests/support/GlTestBed.h"
#include "tests/support/MountedSystem.h"

#include <string>

class Technique;

class TechniqueTestBed {
public:
    TechniqueTestBed();
    ~TechniqueTestBed();
    TechniqueTestBed(const TechniqueTestBed&) = delete;
    TechniqueTestBed& operator=(const TechniqueTestBed&) = delete;

    // A test checks the bed first: ASSERT_TRUE(bed.IsValid()) << bed.Error().
    bool IsValid() const { return renderer != nullptr; }
    const std::string& Error() const { return gl.Error(); }

    // Writes a file into the mounted folder and lets the file system see it.
    void Write(const std::string& name, const std::string& text);
    // Copies the game's own technique files (data/shaders) into the mounted folder.
    void CopyGameShaders();
    // Writes the technique file and loads it through the registry.
    Technique* Load(const std::string& name, const std::string& text);

    GlTestBed gl{32, 32};
    MountedSystem system;
    GLES2Renderer* renderer = nullptr; // the System's
};

// The source OpenGL keeps for a shader, as it was handed over.
std::string ShaderSourceOf(unsigned shader);
