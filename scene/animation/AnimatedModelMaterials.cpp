// Material animation: texture tracks bound to the model's materials by name scroll the texture
// coordinates of their samplers through the samplers' texture matrices.
#include "render/driver/Material.h"
#include "scene/animation/AnimatedModelInstance.h"
#include "scene/animation/AnimationSource.h"
#include "scene/animation/AnimationTrack.h"

#include <algorithm>
#include <cstring>

namespace {

// These index the translation elements of a matrix, the same three that TransformPoint in the pose
// code adds last.
constexpr int TranslationX = 12;
constexpr int TranslationY = 13;
constexpr int TranslationZ = 14;

// The layer count the animation's header gives the texture track.
int32_t LayerCount(const AnimationSource& source, int32_t track) {
    const uint32_t offset = uint32_t(track) * sizeof(int32_t);
    // layerCounts is a raw byte buffer with four bytes to a track: track 2 occupies bytes 8 to 11
    // and needs a size of at least 12. An index outside the table gives 0 layers, so the caller's
    // layer loop does not run.
    if (track < 0 || offset + sizeof(int32_t) > source.layerCounts.Size()) return 0;
    int32_t count = 0;
    std::memcpy(&count, source.layerCounts.Data() + offset, sizeof count);
    return count;
}

int32_t TextureTrackCount(const AnimationSource& source) {
    return int32_t(source.layerCounts.Size() / sizeof(int32_t));
}

// The sampler records of the material: those of its first pass.
std::vector<MaterialParameter>* Samplers(Material& material) {
    return material.passSamplers.empty() ? nullptr : &material.passSamplers[0];
}

} // namespace

int32_t AnimatedModelInstance::SetMaterialAnimation(AnimationSource* next) {
    AnimationPlayer& played = *EnsureMaterialPlayer();
    played.SetWholeRange(next ? int32_t(next->lengthMs) : 0);
    // Setting the current source again does not restart it while it still plays; once its player
    // has finished, the same call rewinds it. A changed generation means the source's texture
    // tracks were read again, so the stored indices must be looked up anew.
    const bool rebind = next != materialAnimation ||
                        (next && next->textureTrackGeneration != boundMaterialGeneration);
    if (rebind) {
        if (next && BindMaterialAnimation(next) == 0) return 0;
    } else if (!played.finished) {
        return 1;
    }
    materialAnimation = next;
    // Forgetting the last time makes the next unforced ApplyMaterialAnimation write the matrices
    // even if the player stands at the time already applied.
    lastMaterialTime = NoPoseTime;
    played.Rewind();
    return 1;
}

// Looks for the first track that names a material before it touches materialBindings. A source
// that matches nothing therefore returns 0 with the old bindings and generation intact, which
// SetMaterialAnimation relies on to keep the previous animation.
int32_t AnimatedModelInstance::BindMaterialAnimation(AnimationSource* source) {
    const int32_t count = TextureTrackCount(*source);
    int32_t first = AnimationSource::NoTrack;
    for (int32_t track = 0; track < count && first == AnimationSource::NoTrack; ++track)
        if (FindMaterial(source->GetTextureTrack(track).name)) first = track;
    if (first == AnimationSource::NoTrack) return 0;
    materialBindings.clear();
    materialBindings.reserve(GetMaterialCount());
    for (int32_t track = first; track < count; ++track) {
        const int32_t material = FindMaterialIndex(source->GetTextureTrack(track).name);
        // Track 3 bound to material 2 is stored as 2 << 16 | 3, or 0x00020003. The range check
        // matters because ApplyMaterialAnimation uses the index without testing it.
        if (material >= 0 && uint32_t(material) < GetMaterialCount())
            materialBindings.push_back(uint32_t(track) | uint32_t(material) << BindingTargetShift);
    }
    boundMaterialGeneration = source->textureTrackGeneration;
    return int32_t(materialBindings.size());
}

void AnimatedModelInstance::ApplyMaterialAnimation(bool force) {
    if (!materialAnimation) return;
    const int32_t t = materialPlayer ? materialPlayer->time : 0;
    if (t == lastMaterialTime && !force) return;
    if (materialAnimation->textureTrackGeneration != boundMaterialGeneration &&
        BindMaterialAnimation(materialAnimation) == 0)
        materialBindings.clear();
    // A forced pass does not record its time, so the next unforced call still writes the matrices
    // once.
    if (!force) lastMaterialTime = t;
    for (size_t i = materialBindings.size(); i-- > 0;) {
        Material& material = *GetMaterial(materialBindings[i] >> BindingTargetShift);
        const int32_t track = int32_t(materialBindings[i] & BindingIndexMask);
        std::vector<MaterialParameter>* samplers = Samplers(material);
        if (!samplers) continue;
        // The header's layer count and the material's sampler count are independent, so the
        // smaller one bounds the loop and keeps the sampler index in range.
        const int32_t layers =
            std::min(int32_t(samplers->size()), LayerCount(*materialAnimation, track));
        for (int32_t layer = 0; layer < layers; ++layer) {
            UvPair offset;
            UvPair sampled;
            if (materialAnimation->SampleUvOffset(sampled, track, layer, uint32_t(t)))
                offset = sampled;
            material.id = NoMaterialId;
            Matrix4 matrix;
            matrix.m[TranslationX] = offset.u;
            matrix.m[TranslationY] = offset.v;
            matrix.m[TranslationZ] = 0.0f;
            (*samplers)[size_t(layer)].SetTextureMatrix(matrix.m);
        }
    }
}
