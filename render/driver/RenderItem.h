#pragma once
// One drawable piece handed to the renderer: its material, geometry, world transform and
// position. Owners fill it in and submit it while the scene renders; Submit queues a draw per
// pass of the material and measures the item's distance to the camera.
#include "engine/core/Matrix4.h"
#include "engine/core/Vec3.h"

#include <cstdint>

class GeometryBuffer;
class Material;
struct LightDescription;

// The id of an item the renderer did not register.
constexpr int32_t NoRenderItemId = -1;

class RenderItem {
public:
    virtual ~RenderItem() = default;

    virtual void SetPosition(const Vec3& newPosition) { position = newPosition; }
    virtual const Vec3* GetPosition() const { return &position; }
    // Null means the identity.
    virtual void SetTransform(const Matrix4* matrix) { transform = matrix; }
    virtual const Matrix4* GetTransform() const { return transform; }
    virtual void SetMaterial(Material* newMaterial) { material = newMaterial; }
    virtual Material* GetMaterial() const { return material; }
    virtual void SetGeometry(GeometryBuffer* buffer) { geometry = buffer; }
    virtual GeometryBuffer* GetGeometry() const { return geometry; }
    // A light that travels with the item: point light 1 while the item is drawn.
    virtual void SetOwnLight(const LightDescription* light) { ownLight = light; }
    virtual const LightDescription* GetOwnLight() const { return ownLight; }
    virtual bool HasOwnLight() const { return ownLight != nullptr; }
    // Asks the System's renderer for an id (the GLES2 driver answers NoRenderItemId).
    virtual void Register();

    int32_t id = NoRenderItemId;
    int32_t lod = 0;             // the mesh's level of detail, "mesh.lod"
    float distance = 0.0f;       // to the camera, written by Submit
    float distanceOffset = 0.0f; // subtracted from distance for texture levels of detail
    const LightDescription* ownLight = nullptr; // not owned
    bool rimLight = false;                      // "mesh.rimLight"
    bool queued = false;                        // from Submit until one of its entries was drawn
    Material* material = nullptr;               // not owned
    const Matrix4* transform = nullptr;         // not owned
    GeometryBuffer* geometry = nullptr;         // not owned
    Vec3 position;
};

// The System renderer's new item, owned by the caller; the System and its renderer must exist.
RenderItem* RenderCreateItem();
