#pragma once
// One node of a full-screen post-effect chain: a technique with a material bound to it (depth
// writing off), the format of the effect targets chosen by device profile, and the next node.
// A node owns the nodes after it; the renderer only reads a chain.
#include "engine/core/PooledString.h"
#include "render/driver/Material.h"

#include <cstdint>
#include <string>

class Technique;

class PostEffect {
public:
    explicit PostEffect(Technique* technique);
    explicit PostEffect(const PooledString& techniqueFileName);
    // Deletes other, then next.
    ~PostEffect();
    PostEffect(const PostEffect&) = delete;
    PostEffect& operator=(const PostEffect&) = delete;

    void SetTechniqueByName(const PooledString& fileName);
    // Forgets the technique and picks the target format: "T8888 D16" on the high-quality
    // profiles (2 and 6), "T565 D16" on the others.
    void ChooseTargetFormat();
    // The target format of a device profile.
    static const char* TargetFormatFor(int32_t profileId);

    Technique* technique = nullptr; // not owned
    Material material;
    std::string targetFormat;
    PostEffect* next = nullptr;  // owned
    PostEffect* other = nullptr; // owned, not part of the chain

private:
    void Bind(Technique* newTechnique);
};
