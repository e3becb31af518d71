// The GLES2 renderer's draw of one queued pass: the item's matrices and values, the pass's
// target and program, the uniforms sent only when they changed, the samplers, the render state
// and the geometry.
#include "render/driver/GLES2Renderer.h"

#include "render/driver/GLApi.h"
#include "render/driver/GeometryBuffer.h"
#include "render/driver/GpuStateCache.h"
#include "render/driver/MatrixFunctions.h"
#include "render/driver/RenderItem.h"
#include "render/driver/RenderStateBase.h"
#include "render/driver/RenderTargetBase.h"
#include "render/driver/UniformSemantic.h"
#include "render/effects/CompiledProgram.h"
#include "render/effects/ShaderParameters.h"
#include "render/effects/ShaderPass.h"
#include "render/effects/Technique.h"
#include "render/effects/TextureBase.h"
#include "scene/graph/CameraNode.h"
#include "scene/graph/LightDescription.h"

#include <algorithm>
#include <cmath>

namespace {

// Texture matrices exist for the first bindings only (semantics matrix.texture0 .. 7).
constexpr size_t TextureMatrixCount = 8;
// SetMatrix's index of texture matrix 0.
constexpr int FirstTextureMatrixIndex = 3;
// The point light an item's own light takes while the item is drawn.
constexpr size_t OwnLightSlot = 1;

static_assert(sizeof(Vec3) == 3 * sizeof(float), "light arrays are sent as float arrays");

const float* Floats(const Vec3& v) {
    return &v.x;
}

const ShaderPass* PassOf(const RenderItem* item, int passIndex) {
    const Material* material = item ? item->GetMaterial() : nullptr;
    const Technique* technique = material ? material->GetTechnique() : nullptr;
    return technique ? technique->GetPass(uint32_t(passIndex)) : nullptr;
}

// The compare-and-send forms: nothing is sent while the slot holds the value already.
void SendInt(UniformSlot& u, int32_t x) {
    if (u.value.Type() != ParamInt) u.value.SetType(ParamInt);
    if (u.value.IntValue() == x) return;
    GLApi::Uniform1i(u.location, x);
    u.value.SetRawInt(std::clamp(x, u.value.IntMin(), u.value.IntMax()));
    ++u.value.changeCount;
}

void SendFloat(UniformSlot& u, float x) {
    if (u.value.Type() != ParamFloat) u.value.SetType(ParamFloat);
    if (u.value.FloatValue() == x) return;
    GLApi::Uniform1f(u.location, x);
    u.value.SetRawFloat(std::clamp(x, u.value.FloatMin(), u.value.FloatMax()));
    ++u.value.changeCount;
}

// A slot of another type has nothing to compare with, so the value is sent. The comparison is with
// the last value sent, not the last one asked for, so slow drift adds up until it passes the
// tolerance and goes out.
void SendVec3(UniformSlot& u, const float* v) {
    const float* held = u.value.Type() == ParamVec3 ? u.value.Floats() : nullptr;
    if (held && NearEqualVec3(held, v)) return;
    GLApi::Uniform3fv(u.location, 1, v);
    u.value.SetVec3(v[0], v[1], v[2]);
}

void SendVec4(UniformSlot& u, const float* v) {
    const float* held = u.value.Type() == ParamVec4 ? u.value.Floats() : nullptr;
    if (held && NearEqualVec4(held, v)) return;
    GLApi::Uniform4fv(u.location, 1, v);
    u.value.SetVec4(v[0], v[1], v[2], v[3]);
}

// A matrix record sent by version: as a matrix, or in one of the row forms.
void SendMatrixRecord(UniformSlot& u, const MatrixRecord& record) {
    // changeCount holds the version of the record last handled for this slot, so an unchanged
    // matrix costs one integer comparison.
    if (record.version == u.value.changeCount) return;
    switch (u.value.Type()) {
    case ParamMatrix:
        GLApi::UniformMatrix4fv(u.location, 1, GL_FALSE, record.matrix.m);
        break;
    case Param3Vec4: {
        const std::array<float, 12> rows = MatrixRows3Vec4(record.matrix);
        // A newer version may still give the same rows, since the row forms carry only 12 or 6 of
        // the 16 elements; comparing them saves the GL call.
        if (u.value.Differs3Vec4(rows.data())) {
            GLApi::Uniform4fv(u.location, 3, rows.data());
            u.value.Set3Vec4(rows.data());
        }
        break;
    }
    case Param2Vec3: {
        const std::array<float, 6> rows = MatrixRows2Vec3(record.matrix);
        if (u.value.Differs2Vec3(rows.data())) {
            GLApi::Uniform3fv(u.location, 2, rows.data());
            std::copy(rows.begin(), rows.end(), u.value.Floats());
        }
        break;
    }
    default:
        break;
    }
    u.value.changeCount = record.version;
}

// A light array sent whole when its version moved.
void SendLightArray(UniformSlot& u, const LightKindArrays& arrays, const LightVectors& vectors) {
    // Each light uniform keeps the version it last sent in its own slot, so position and diffuse
    // are tracked separately although they share arrays.version. With no lights the call is
    // skipped and the uniform keeps its old contents.
    if (arrays.count <= 0 || arrays.version == u.value.changeCount) return;
    GLApi::Uniform3fv(u.location, arrays.count, Floats(vectors[0]));
    u.value.changeCount = arrays.version;
}

bool WriteIfFar(Vec3& slot, const Vec3& value) {
    if (NearEqualVec3(Floats(slot), Floats(value))) return false;
    slot = value;
    return true;
}

} // namespace

// Returns a source matrix as held, or brings a derived one up to date on demand. Derivation
// recurses down to the sources: id 20 asks for 19, which asks for 18, which asks for world and
// viewProj. Records whose sources have not moved are reused, so several uniforms share the work.
// The reference points into matrixRecords, and a later call may rewrite its contents.
const MatrixRecord& GLES2Renderer::GetMatrix(int id) {
    struct Derivation {
        int first;
        int second; // -1 for the operations of one source
        enum Operation { Inverse, Transpose, Product } operation;
    };
    // Ids 13 .. 25. A product's first factor acts first.
    static const Derivation Derived[] = {
        {SemanticWorld, -1, Derivation::Inverse},               // 13 worldI
        {SemanticWorldI, -1, Derivation::Transpose},            // 14 worldIT
        {SemanticView, -1, Derivation::Inverse},                // 15 viewI
        {SemanticViewI, -1, Derivation::Transpose},             // 16 viewIT
        {SemanticProj, -1, Derivation::Inverse},                // 17 projI
        {SemanticWorld, SemanticViewProj, Derivation::Product}, // 18 worldViewProj
        {SemanticWorldViewProj, -1, Derivation::Inverse},       // 19
        {SemanticWorldViewProjI, -1, Derivation::Transpose},    // 20
        {SemanticWorld, SemanticView, Derivation::Product},     // 21 worldView
        {SemanticWorldView, -1, Derivation::Inverse},           // 22
        {SemanticWorldViewI, -1, Derivation::Transpose},        // 23
        {SemanticView, SemanticProj, Derivation::Product},      // 24 viewProj
        {SemanticViewProj, -1, Derivation::Inverse},            // 25
    };
    if (id >= SemanticWorld && id < SemanticWorldI) return matrixRecords[id];
    // The table is indexed by id - SemanticWorldI, so its rows must keep the order of the semantic
    // ids. Ids outside both ranges get record 0 instead of an index past the table.
    if (id < SemanticWorldI || id > SemanticViewProjI) return matrixRecords[0];
    const Derivation& d = Derived[id - SemanticWorldI];
    const MatrixRecord& a = GetMatrix(d.first);
    const MatrixRecord* b = d.second >= 0 ? &GetMatrix(d.second) : nullptr;
    // The sum stands for the state of both sources. World at 5 and viewProj at 3 give 8; a new
    // world makes it 9 and the product is computed again. This holds only while versions grow: one
    // going down as the other goes up could leave the sum unchanged.
    const uint32_t version = a.version + (b ? b->version : 0);
    MatrixRecord& record = matrixRecords[id];
    if (record.version == version) return record;
    switch (d.operation) {
    case Derivation::Inverse:
        record.matrix = a.matrix;
        InvertInPlace(record.matrix); // a singular matrix stays as it is
        break;
    case Derivation::Transpose:
        TransposeCopy(record.matrix, a.matrix);
        break;
    case Derivation::Product:
        // The factor that acts later is passed first, so worldViewProj passes viewProj and then
        // world. Swapping them would apply the projection before the world transform.
        MultiplyMatrix4(record.matrix, b->matrix, a.matrix);
        break;
    }
    record.identity = false;
    record.version = version;
    return record;
}

// Draws one pass of one item. The order follows from what each step reads: matrices are set before
// the uniforms derived from them, the program is in use before uniforms are sent, and attributes
// are bound before the draw. passIndex also indexes the material's passSamplers and passValues
// without a bounds check, so both lists must cover the technique's passes.
void GLES2Renderer::DrawQueueEntry(RenderItem* item, CompiledProgram* program, int passIndex) {
    const ShaderPass* pass = PassOf(item, passIndex);
    // A pass without a drawable program (no shader, or one that did not link) draws nothing.
    if (!pass || !program || !program->IsDrawable()) return;
    Material& material = *item->GetMaterial();
    const size_t p = static_cast<size_t>(passIndex);
    GeometryBuffer* geometry = item->GetGeometry();

    SetMatrix(0, item->GetTransform());
    const std::vector<MaterialParameter>& bindings = material.passSamplers[p];
    for (size_t j = 0; j < bindings.size() && j < TextureMatrixCount; ++j) {
        Matrix4 texture;
        if (bindings[j].textureMatrix)
            std::copy(bindings[j].textureMatrix.get(), bindings[j].textureMatrix.get() + 16,
                      texture.m);
        SetMatrix(FirstTextureMatrixIndex + int(j), bindings[j].textureMatrix ? &texture : nullptr);
    }
    PrepareItemParameters(item, passIndex);

    // A pass whose target is the default one, or none (a name no target has), draws into the
    // active target.
    RenderTargetBase* target = pass->GetRenderTarget();
    if (!target || target == defaultTarget) target = activeTarget;
    // BindAndClear reports failure by its result, so a target that cannot be bound falls back to
    // the default one. Without a default the draw goes on with the framebuffer already bound.
    if ((!target || !target->BindAndClear(false)) && defaultTarget)
        defaultTarget->BindAndClear(false);

    // glUniform calls write to the program in use, so this must come before the uploads; otherwise
    // the values would land in another program while the slots of this one record them as sent.
    GpuStateCache::UseProgram(program->program);
    // The item's own light is point light 1 for this draw only.
    const LightKindArrays scenePoints = lights.point;
    const bool ownLight = item->HasOwnLight();
    if (ownLight) {
        LightKindArrays& points = lights.point;
        const LightDescription& light = *item->GetOwnLight();
        // Slot 1 must lie inside the sent range: a scene with no or one point light goes up to
        // two, while one with three keeps three and has its second light replaced for this draw.
        // Only position and diffuse are written; the slot's other vectors stay as the scene left
        // them.
        if (points.count < int32_t(OwnLightSlot + 1)) {
            points.count = int32_t(OwnLightSlot + 1);
            ++points.version;
        }
        if (WriteIfFar(points.vector[OwnLightSlot], light.position)) ++points.version;
        if (WriteIfFar(points.diffuse[OwnLightSlot], light.diffuse)) ++points.version;
    }
    UploadUniforms(item, passIndex, program);
    UploadMaterialUniforms(item, passIndex, program);
    enabledAttributes.clear();
    BindSamplers(item, passIndex, program);
    material.GetRenderState(uint32_t(passIndex))->Apply();
    GpuStateCache::Flush();

    // A full-screen pass draws the shared quad in place of the item's geometry. When the chosen
    // geometry is null, binding and drawing are skipped but the lights are still put back below.
    GeometryBuffer* drawn = pass->IsFullScreen() ? quadGeometry : geometry;
    if (drawn) {
        drawn->BindAttributes(*pass->BoundParameters(), enabledAttributes, *program);
    }
    // Arrays stay enabled for the next draw, which mostly reads the same ones.
    GpuStateCache::FlushVertexArrays();
    if (drawn) drawn->Draw();
    if (geometry) triangleCount += geometry->drawCount / 3;
    ++drawCallCount;
    // The state cache follows only locations below TrackedVertexArrays. Higher ones are switched
    // off directly, or they would stay enabled into later draws that do not supply them.
    for (int location : enabledAttributes)
        if (GLuint(location) >= GpuStateCache::TrackedVertexArrays)
            GLApi::DisableVertexAttribArray(GLuint(location));

    if (ownLight) {
        // Back to the scene's lights; a new version makes the next draw send them again.
        const uint32_t version = lights.point.version + 1;
        // The old version must not come back with the old lights. Say the scene is at 7 and two
        // items with own lights follow each other, each raising it by 3. Restored to 7, the second
        // would reach 10 like the first, and a slot holding 10 would skip its light. Going on from
        // 11 keeps the two apart.
        lights.point = scenePoints;
        lights.point.version = version;
    }
}

// Sends the engine-supplied uniforms of the pass, choosing each value by its semantic number.
// Ranges are tested first (user parameters, matrices, target ratios) and single semantics go to
// the switch, where an unlisted one sends nothing. The ratios and the object-space light arrays
// are sent without comparison; the rest are checked against what the slot holds.
void GLES2Renderer::UploadUniforms(RenderItem* item, int passIndex, CompiledProgram* program) {
    const ShaderPass* pass = PassOf(item, passIndex);
    if (!pass || !program) return;
    const Vec3 eye = camera ? camera->GetWorldPosition() : Vec3{};
    for (const ShaderParamValue& uniform : pass->BoundParameters()->uniformValues) {
        if (!uniform.hasSlot || uniform.slot >= program->uniformSlots.size()) continue;
        UniformSlot& u = program->uniformSlots[uniform.slot];
        if (!u.present) continue;
        const int32_t s = uniform.semantic;
        const GLint location = u.location;
        if (s >= SemanticUserParam0) {
            const size_t i = size_t(s - SemanticUserParam0);
            // An index past the list falls back to value 0, so the list must hold at least one
            // value: with three values, parameter 5 sends value 0.
            UploadValue(u, userParamValues[i < userParamValues.size() ? i : 0]);
            continue;
        }
        if (s >= SemanticWorld && s <= SemanticViewProjI) {
            const int32_t k = s - SemanticTexture0;
            // Texture matrices lie inside the matrix range and need their own limit: with a
            // texture count of 2, those from index 2 up are skipped and their uniforms keep what
            // they had.
            if (s >= SemanticTexture0 && s <= SemanticTexture7 &&
                k >= semanticValues[SemanticMaterialTextureCount].IntValue())
                continue;
            SendMatrixRecord(u, GetMatrix(s));
            continue;
        }
        if (s >= SemanticRenderTargetRatio0 &&
            s < SemanticRenderTargetRatio0 + MaxRenderTargetRatios) {
            const RenderTargetBase* t = SampledTarget(size_t(s - SemanticRenderTargetRatio0));
            if (!t) continue;
            // The share of the texture that the target covers: 800 used pixels in a texture 1024
            // wide give 0.78125.
            const float ratio[2] = {float(t->width) * t->inverseTextureWidth,
                                    float(t->height) * t->inverseTextureHeight};
            GLApi::Uniform2fv(location, 1, ratio);
            continue;
        }
        float v[4];
        switch (s) {
        case SemanticCameraPosition:
            SendVec3(u, Floats(eye));
            break;
        case SemanticCameraPositionOS: {
            Vec3 local = eye;
            // The inverse world matrix carries the eye into the item's own space, so the result
            // depends on the item as well as the camera. GetMatrix inverts only when the world
            // record has moved.
            TransformPointAffine(GetMatrix(SemanticWorldI).matrix, local);
            SendVec3(u, Floats(local));
            break;
        }
        case SemanticCameraDistance:
            SendFloat(u, item->distance);
            break;
        case SemanticDLightCount:
        case SemanticPLightCount:
        case SemanticFogEnabled:
        case SemanticMaterialTextureCount:
        case SemanticMeshHasNormals:
        case SemanticMeshHasColors:
        case SemanticMeshLod:
        case SemanticMeshRimLight:
        case SemanticShaderLod:
            SendInt(u, semanticValues[size_t(s)].IntValue());
            break;
        case SemanticDLightDirection:
            SendLightArray(u, lights.directional, lights.directional.vector);
            break;
        case SemanticDLightAmbient:
            SendLightArray(u, lights.directional, lights.directional.ambient);
            break;
        case SemanticDLightDiffuse:
            SendLightArray(u, lights.directional, lights.directional.diffuse);
            break;
        case SemanticDLightSpecular:
            SendLightArray(u, lights.directional, lights.directional.specular);
            break;
        case SemanticDLightDirectionOS: {
            LightKindArrays& d = lights.directional;
            if (d.count <= 0) break;
            const Matrix4& inverse = GetMatrix(SemanticWorldI).matrix;
            for (int32_t i = 0; i < d.count && i < MaxLights; ++i) {
                const Vec3& w = d.vector[size_t(i)];
                const float* m = inverse.m;
                // Only the upper 3 x 3 part is used, since a direction must not be shifted by the
                // item's position. Normalising removes the item's scale: a world scale of 2 turns
                // (0, 0, 1) into (0, 0, 0.5) before it is brought back to about unit length.
                Vec3 o{w.x * m[0] + w.y * m[4] + w.z * m[8], w.x * m[1] + w.y * m[5] + w.z * m[9],
                       w.x * m[2] + w.y * m[6] + w.z * m[10]};
                Vec3NormalizeFast(o);
                d.vectorOS[size_t(i)] = o;
            }
            // There is no version test here, because the result changes with the world matrix even
            // while the lights stand still.
            GLApi::Uniform3fv(location, d.count, Floats(d.vectorOS[0]));
            break;
        }
        case SemanticPLightPosition:
            SendLightArray(u, lights.point, lights.point.vector);
            break;
        case SemanticPLightAmbient:
            SendLightArray(u, lights.point, lights.point.ambient);
            break;
        case SemanticPLightDiffuse:
            SendLightArray(u, lights.point, lights.point.diffuse);
            break;
        case SemanticPLightSpecular:
            SendLightArray(u, lights.point, lights.point.specular);
            break;
        case SemanticPLightAttenuation:
            SendLightArray(u, lights.point, lights.point.attenuation);
            break;
        case SemanticPLightPositionOS: {
            LightKindArrays& pl = lights.point;
            if (pl.count <= 0) break;
            const Matrix4& inverse = GetMatrix(SemanticWorldI).matrix;
            for (int32_t i = 0; i < pl.count && i < MaxLights; ++i) {
                pl.vectorOS[size_t(i)] = pl.vector[size_t(i)];
                TransformPointAffine(inverse, pl.vectorOS[size_t(i)]);
            }
            GLApi::Uniform3fv(location, pl.count, Floats(pl.vectorOS[0]));
            break;
        }
        case SemanticDayAmbient:
            UnpackColorRgb(v, ambientColor);
            SendVec3(u, v);
            break;
        case SemanticDaySunPosition:
            SendVec3(u, Floats(sunPosition));
            break;
        case SemanticDaySunPositionOS: {
            Vec3 local = sunPosition;
            TransformPointAffine(GetMatrix(SemanticWorldI).matrix, local);
            SendVec3(u, Floats(local));
            break;
        }
        case SemanticDayGammaCorrection:
            SendVec3(u, Floats(gammaCorrection));
            break;
        case SemanticDayLumiCorrection:
            SendVec3(u, Floats(lumiCorrection));
            break;
        case SemanticFogColor:
            UnpackColorRgb(v, fogColor);
            SendVec3(u, v);
            break;
        case SemanticFogStart:
            SendFloat(u, fogStart);
            break;
        case SemanticFogEnd:
            SendFloat(u, fogEnd);
            break;
        case SemanticFogRange:
            SendFloat(u, fogRange);
            break;
        case SemanticFogRangeI:
            SendFloat(u, fogRangeInv);
            break;
        case SemanticFogNearDensity:
            SendFloat(u, fogNearDensity);
            break;
        case SemanticFogDensity:
            SendFloat(u, fogDensity);
            break;
        case SemanticMaterialColor:
            // The override replaces the material's colour and sets full alpha. Otherwise the ARGB
            // word is taken apart into RGBA order: 0x80FF4000 gives 255, 64, 0 and 128, each times
            // ColorByteScale.
            if (overrideEnabled && !overrideSuspended) {
                v[0] = overrideColor.x, v[1] = overrideColor.y, v[2] = overrideColor.z, v[3] = 1.0f;
            } else {
                const uint32_t c = item->GetMaterial()->color;
                v[0] = float((c >> 16) & 0xFFu) * ColorByteScale;
                v[1] = float((c >> 8) & 0xFFu) * ColorByteScale;
                v[2] = float(c & 0xFFu) * ColorByteScale;
                v[3] = float(c >> 24) * ColorByteScale;
            }
            SendVec4(u, v);
            break;
        case SemanticMeshRimLightColor:
            SendVec3(u, Floats(rimLightColor));
            break;
        case SemanticDriverViewport:
            v[0] = float(viewport.left), v[1] = float(viewport.top);
            v[2] = float(viewport.Width()), v[3] = float(viewport.Height());
            SendVec4(u, v);
            break;
        case SemanticDriverViewportRatio:
            if (const RenderTargetBase* t = effectTargets[0]) {
                v[0] = float(t->width) * t->inverseTextureWidth;
                v[1] = float(t->height) * t->inverseTextureHeight;
                GLApi::Uniform2fv(location, 1, v);
            }
            break;
        case SemanticProj2d:
            if (u.value.Type() == ParamMatrix) {
                float* held = u.value.Floats();
                if (held && !std::equal(held, held + 16, proj2d.m)) {
                    GLApi::UniformMatrix4fv(location, 1, GL_FALSE, proj2d.m);
                    std::copy(proj2d.m, proj2d.m + 16, held);
                    ++u.value.changeCount;
                }
            } else {
                // The row forms compare their rows; a record of a newer version lets them.
                SendMatrixRecord(u, MatrixRecord{proj2d, u.value.changeCount + 1, false});
            }
            break;
        case SemanticDriverFrame:
            SendInt(u, int32_t(GetFrameNumber()));
            break;
        case SemanticDriverTime:
            SendFloat(u, time);
            break;
        case SemanticDriverFracTime:
            SendFloat(u, fracTime);
            break;
        default:
            break;
        }
    }
}

// Sends the material's own values for the pass. The pass's table supplies the slot and the
// material's list the value, matched by position alone, so both lists must have the same order;
// entries beyond the shorter list are not sent.
void GLES2Renderer::UploadMaterialUniforms(RenderItem* item, int passIndex,
                                           CompiledProgram* program) {
    const ShaderPass* pass = PassOf(item, passIndex);
    if (!pass || !program) return;
    const std::vector<ShaderParamValue>& table = pass->MaterialParameters()->uniformValues;
    const std::vector<ShaderParamValue>& values =
        item->GetMaterial()->passValues[size_t(passIndex)];
    for (size_t j = 0; j < values.size() && j < table.size(); ++j) {
        if (!table[j].hasSlot || table[j].slot >= program->uniformSlots.size()) continue;
        UniformSlot& u = program->uniformSlots[table[j].slot];
        if (u.present) UploadValue(u, values[j]);
    }
}

// Sends a value if it differs from what the slot holds, and notes in the slot what was sent. The
// slot's type, not the value's, picks the GL call. The result is 0 when nothing was sent.
int GLES2Renderer::UploadValue(UniformSlot& u, const ShaderParamValue& v) {
    ShaderParamValue& held = u.value;
    const uint32_t type = held.Type();
    // The calls for types from ParamMatrix up read a fixed number of floats through a pointer,
    // sixteen for a matrix, so a value of another type is dropped rather than read as something it
    // is not.
    if (type >= ParamMatrix && type < ParamTypeCount && v.Type() != type) return 0;
    switch (type) {
    case ParamInt:
        if (v.IntValue() == held.IntValue()) return 0;
        GLApi::Uniform1i(u.location, v.IntValue());
        held.SetRawInt(std::clamp(v.IntValue(), held.IntMin(), held.IntMax()));
        ++held.changeCount;
        return 4;
    case ParamFloat:
        if (v.FloatValue() == held.FloatValue()) return 0;
        GLApi::Uniform1f(u.location, v.FloatValue());
        held.SetRawFloat(std::clamp(v.FloatValue(), held.FloatMin(), held.FloatMax()));
        ++held.changeCount;
        return 4;
    case ParamMatrix:
        // Matrices are compared by change count alone and their floats are not copied into the
        // slot, so code that edits a matrix value must also move its count, or the edit is not
        // sent.
        if (v.changeCount == held.changeCount) return 0;
        GLApi::UniformMatrix4fv(u.location, 1, GL_FALSE, v.Floats());
        held.changeCount = v.changeCount;
        return 16;
    case ParamVec2: {
        const float* a = held.Floats();
        const float* b = v.Floats();
        if (std::fabs(a[0] - b[0]) <= ParamNearTolerance &&
            std::fabs(a[1] - b[1]) <= ParamNearTolerance)
            return 0;
        GLApi::Uniform2fv(u.location, 1, b);
        held.SetVec2(b[0], b[1]);
        return 8;
    }
    case ParamVec3:
        if (NearEqualVec3(held.Floats(), v.Floats())) return 0;
        GLApi::Uniform3fv(u.location, 1, v.Floats());
        held.SetVec3(v.Floats()[0], v.Floats()[1], v.Floats()[2]);
        return 12;
    case ParamVec4:
        if (NearEqualVec4(held.Floats(), v.Floats())) return 0;
        GLApi::Uniform4fv(u.location, 1, v.Floats());
        held.SetVec4(v.Floats()[0], v.Floats()[1], v.Floats()[2], v.Floats()[3]);
        return 16;
    default:
        return 0;
    }
}

RenderTargetBase* GLES2Renderer::PreviousEffectTarget() const {
    // The two effect targets take turns: pingIndex 0 gives target 1, other values give target 0.
    return effectTargets[pingIndex == 0 ? 1 : 0];
}

RenderTargetBase* GLES2Renderer::SampledTarget(size_t index) const {
    if (index >= renderTargets.size()) return nullptr;
    RenderTargetBase* target = renderTargets[index];
    // previousTarget serves as a marker in the list. It is exchanged at each lookup for the effect
    // target that PreviousEffectTarget picks at that moment, so the same index follows pingIndex.
    // The result can be null, which callers test.
    return target == previousTarget ? PreviousEffectTarget() : target;
}

// Binds the textures of one pass in two rounds, first those the engine supplies, then the
// material's. Both rounds share the limit from GetMaxTextureUnits, so when units run short the
// material's textures are the first to go unbound.
void GLES2Renderer::BindSamplers(RenderItem* item, int passIndex, CompiledProgram* program) {
    const ShaderPass* pass = PassOf(item, passIndex);
    if (!pass || !program) return;
    const int maxUnits = GetMaxTextureUnits();
    int bound = 0;
    const float viewDistance = item->distance - item->distanceOffset;
    auto bind = [&](TextureBase* texture, GLint unit) {
        texture->Bind(unit);
        // Keeps the smallest view distance at which the texture was bound, not below 0: from a
        // held 50, an item at distance 30 with offset 5 lowers it to 25.
        texture->minViewDist = std::max(0.0f, std::min(viewDistance, texture->minViewDist));
        ++bound;
    };
    auto slotOf = [&](const ShaderSampler& record) -> const SamplerSlot* {
        if (!record.hasSlot || record.slot >= program->samplerSlots.size()) return nullptr;
        const SamplerSlot& slot = program->samplerSlots[record.slot];
        return slot.present ? &slot : nullptr;
    };
    for (const ShaderSampler& record : pass->BoundParameters()->samplers) {
        if (bound >= maxUnits) return;
        const SamplerSlot* slot = slotOf(record);
        if (!slot) continue;
        TextureBase* texture = nullptr;
        const uint32_t source = record.source;
        // Each test has no upper bound, so they must run from the highest range start to the
        // lowest; testing the target range first would take user samplers and listed textures too.
        if (source >= SamplerUserSampler) {
            const size_t i = source - SamplerUserSampler;
            texture = i < userSamplers.size() ? userSamplers[i] : nullptr;
        } else if (source >= SamplerTextureList) {
            const size_t i = source - SamplerTextureList;
            texture = i < samplerTextures.size() ? samplerTextures[i] : nullptr;
        } else if (source >= SamplerTargetColor) {
            const bool depth = source >= SamplerTargetDepth;
            const RenderTargetBase* target =
                SampledTarget(source - (depth ? SamplerTargetDepth : SamplerTargetColor));
            if (target) texture = depth ? target->DepthTexture() : target->ColorTexture();
        }
        if (texture) bind(texture, slot->unit);
    }
    const std::vector<ShaderSampler>& records = pass->MaterialParameters()->samplers;
    const std::vector<MaterialParameter>& bindings =
        item->GetMaterial()->passSamplers[size_t(passIndex)];
    const size_t count = std::min<size_t>(bindings.size(), program->samplerUnits);
    for (size_t j = 0; j < count && j < records.size(); ++j) {
        if (bound >= maxUnits) return;
        const SamplerSlot* slot = slotOf(records[j]);
        TextureBase* texture = bindings[j].texture;
        if (!slot || !texture) continue;
        // In OpenGL ES 2.0 wrap and filter modes belong to the texture object, not the unit, so
        // they are set from this binding just before the bind; another binding may have left the
        // same texture with different ones.
        texture->wrapS = bindings[j].wrapS;
        texture->wrapT = bindings[j].wrapT;
        texture->filter = bindings[j].filter;
        texture->mipmapping = bindings[j].mipmaps;
        bind(texture, slot->unit);
    }
}
