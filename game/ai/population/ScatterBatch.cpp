/*
 * Scatters items over an outlined area and draws those near the camera as one batch of triangles.
 * Generate fills the grid from a stored seed, sharing the instances out by the items' chances, so
 * the items must be added before it. Each frame Prepare decides whether the camera has moved
 * enough for Rebuild to write the visible instances, nearest cells first, into the client arrays,
 * and Draw submits what those arrays hold. CreateRenderResources must have succeeded before
 * Prepare or Draw does anything.
 */
#include "game/ai/population/ScatterBatch.h"

#include "engine/core/Matrix4.h"
#include "engine/core/Quat.h"
#include "engine/core/Random.h"
#include "engine/core/Saturate.h"
#include "engine/core/System.h"
#include "game/ai/population/AreaOutline.h"
#include "game/ai/population/ProcItem.h"
#include "render/driver/GeometryBuffer.h"
#include "render/driver/RenderItem.h"
#include "render/driver/Renderer.h"
#include "scene/collision/CollisionBody.h"
#include "scene/collision/CollisionWorld.h"
#include "scene/graph/CameraNode.h"
#include "scene/graph/RenderScene.h"
#include "world/World.h"

#include <algorithm>
#include <cmath>

namespace {

// Every group stays in client memory: the arrays change every frame.
constexpr int ClientArrays = 1;
constexpr uint32_t DrawAttributes = GeometryBufferBase::Positions | GeometryBufferBase::TexCoords0;
constexpr size_t FloatsPerVertex = 4;
constexpr size_t FloatsPerTexCoord = 2;
constexpr int32_t IndicesPerVertexBudget = 3;
constexpr Vec3 Up{0.0f, 0.0f, 1.0f};

// A byte of tenths: truncated, and saturated at the ends of a signed byte.
int8_t TenthsByte(float value) {
    // A scale of 1.27 is stored as 12 and read back as 1.2; anything above 12.7 is stored as 127.
    return int8_t(std::clamp(TruncateToInt32(10.0f * value), -128, 127));
}

// Clamped at 0 because Rebuild casts the budget to unsigned, where a negative value would become
// huge.
int32_t Budget() {
    return std::clamp(ScatterBatch::vertexBudget, 0, ScatterBatch::MaxVertexBudget);
}

// The normal's 24-bit key: each component n as int(50 + 50 n), one byte each.
uint32_t NormalKey(const Vec3& n) {
    // The upright normal (0, 0, 1) gives the bytes 50, 50 and 100, so the key 0x323264. Normals
    // that differ very little can share a key.
    const auto q = [](float c) { return uint32_t(TruncateToInt32(50.0f + 50.0f * c)) & 255u; };
    return q(n.x) << 16 | q(n.y) << 8 | q(n.z);
}

Renderer* SystemRenderer() {
    System* system = System::GetInstance();
    return system ? system->GetRenderer() : nullptr;
}

} // namespace

// Drawn once and kept, so that Populate can start from the same seed each time.
ScatterBatch::ScatterBatch() : seed(RandomNext()) {}

// The batch owns its bodies. Each leaves the collision world before it is deleted, or that world
// would keep a dangling pointer; the render item goes before the geometry it uses.
ScatterBatch::~ScatterBatch() {
    CollisionWorld* collision = CollisionWorld::GetInstance();
    for (CollisionBody* body : bodies) {
        if (collision && body->world == collision) collision->RemoveObject(body);
        delete body;
    }
    bodies.clear();
    delete renderItem;
    if (geometry) RenderReleaseGeometryBuffer(geometry);
    grid.Clear();
}

void ScatterBatch::AddItem(ProcItem* item) {
    // Items are held by pointer and not deleted here, so they must outlive the batch's use of
    // them. A null item or one past MaxItems is dropped silently.
    if (item == nullptr || items.size() >= MaxItems) return;
    items.push_back(item);
    // chances runs parallel to items, so both grow together. An item without vertices in its first
    // level gets chance 0 and Populate passes over it.
    chances.push_back(item->GetLevel(1).VertexCount() < 1 ? 0.0f : item->chanceFraction);
}

void ScatterBatch::SetMaterial(Material* newMaterial) {
    material = newMaterial;
    // A null material does not reach the render item; Draw then submits nothing.
    if (material && renderItem) renderItem->SetMaterial(material);
}

void ScatterBatch::CreateRenderResources() {
    // Set even when the resources already exist, so a repeated call still forces a rebuild.
    dirty = 1;
    if (renderItem || !SystemRenderer()) return;
    geometry = RenderCreateGeometryBuffer(ClientArrays, ClientArrays, ClientArrays, ClientArrays,
                                          ClientArrays);
    if (!geometry) return;
    geometry->attributeMask = DrawAttributes;
    geometry->topology = GeometryBufferBase::List;
    geometry->primitive = GeometryBufferBase::Triangles;
    geometry->Build();
    renderItem = RenderCreateItem();
    renderItem->SetGeometry(geometry);
    // Rebuild writes the vertices in world space, so the item needs no transform of its own.
    renderItem->SetTransform(nullptr);
    renderItem->Register();
    if (material) renderItem->SetMaterial(material);
}

bool ScatterBatch::ComputeOutlineBounds(const std::vector<Vec3>& points, Vec3& minimum,
                                        Vec3& maximum) {
    if (points.empty()) return false;
    // Starting from the first point rather than zero keeps the origin out of the box of a distant
    // area. With no points the outputs stay untouched.
    minimum = maximum = points.front();
    for (const Vec3& p : points) {
        minimum = {std::min(minimum.x, p.x), std::min(minimum.y, p.y), std::min(minimum.z, p.z)};
        maximum = {std::max(maximum.x, p.x), std::max(maximum.y, p.y), std::max(maximum.z, p.z)};
    }
    return true;
}

void ScatterBatch::Generate(const std::vector<Vec3>* outlinePoints) {
    Vec3 minimum, maximum;
    if (outlinePoints == nullptr || !ComputeOutlineBounds(*outlinePoints, minimum, maximum)) return;
    // Just the pointer is kept, so the points must stay alive for as long as Populate may run.
    outline = outlinePoints;
    Populate(minimum, maximum);
    boundsMin = minimum;
    boundsMax = maximum;
    // Read after Populate, which has initialised the grid with these bounds.
    sphereCentre = grid.BoundsCentre();
    const float dx = maximum.x - minimum.x, dy = maximum.y - minimum.y, dz = maximum.z - minimum.z;
    // Half the box diagonal: a box of 6 by 8 by 0 gives 5.
    sphereRadius = 0.5f * std::sqrt(dx * dx + dy * dy + dz * dz);
}

void ScatterBatch::Populate(const Vec3& minimum, const Vec3& maximum) {
    // Reseeding first makes the same outline, items and ground give the same layout again.
    RandomSeed(seed);
    grid.Init(minimum, maximum);
    if (outline == nullptr) return;
    std::vector<Candidate> candidates;
    for (int32_t column = 0; column < grid.Columns(); ++column)
        for (int32_t row = 0; row < grid.Rows(); ++row) {
            const ScatterGrid::CellClass c = grid.ClassifyCell(*outline, column, row);
            // Cells that cross the outline are kept as candidates too; their points are tested one
            // by one below.
            if (c != ScatterGrid::Outside) candidates.push_back({column, row, c});
        }
    const int32_t candidateCount = int32_t(candidates.size());
    if (candidateCount == 0) return;
    float total = 0.0f;
    for (float chance : chances) total += chance;
    // Written as a negation so that a NaN total is refused as well; a total of 0 would be divided
    // by below.
    if (!(total > 0.0f)) return;
    const int32_t points = TruncateToInt32(float(candidateCount) * PointsPerCell * density);
    World* world = World::GetInstance();
    int32_t redraws = 0;
    int32_t budgetLeft = MaxInstances;
    for (size_t k = 0; k < items.size(); ++k) {
        const ProcItem& item = *items[k];
        const int32_t triangles = int32_t(item.GetLevel(1).indices.size() / 3);
        if (triangles == 0 || !(chances[k] > 0.0f)) continue;
        // The points act as a triangle allowance split by chance. With 1200 points and chances 1
        // and 3, the second item gets 900, which at 10 triangles each makes 90 instances.
        // budgetLeft caps the sum over the items and is charged for planned instances, even those
        // that find no place.
        const int32_t count = std::min(
            budgetLeft, TruncateToInt32(float(points) / total * chances[k] / float(triangles)));
        if (count <= 0) continue;
        budgetLeft -= count;
        for (int32_t i = 0; i < count; ++i) {
            for (;;) {
                const Candidate& cell = candidates[size_t(RandomInt(0, candidateCount))];
                float u = RandomUnit(), v = RandomUnit();
                // Folds the unit square onto the triangle spanned by the two edges: 0.8 and 0.6
                // become 0.4 and 0.2. Without it half the draws would land outside the cell.
                if (u + v > 1.0f) {
                    const float oldU = u;
                    u = 1.0f - v;
                    v = 1.0f - oldU;
                }
                const ScatterGrid::Frame frame = grid.CellFrame(cell.column, cell.row);
                Vec3 point{frame.corner.x + u * frame.edge1.x + v * frame.edge2.x,
                           frame.corner.y + u * frame.edge1.y + v * frame.edge2.y, 0.0f};
                float z = 0.0f;
                Vec3 normal;
                uint32_t flags = 0;
                // Without ground, or on ground lacking the scatter flag, this instance is given up
                // rather than drawn again.
                if (!world || !world->ProbeGroundNear(point, z, normal, flags) ||
                    (flags & ScatterSurfaceFlag) == 0)
                    break;
                point.z = z;
                if (cell.cellClass == ScatterGrid::Crossing &&
                    !PointInOutline(*outline, point.x, point.y)) {
                    // Counts misses outside the outline since the last placement or surrender,
                    // across instances, so a thin sliver of area cannot keep the loop going for
                    // ever.
                    if (redraws < MaxRedraws) {
                        ++redraws;
                        continue;
                    }
                    redraws = 0;
                    break;
                }
                redraws = 0;
                PlaceInstance(int32_t(k), item, point, normal);
                break;
            }
        }
    }
}

void ScatterBatch::PlaceInstance(int32_t itemIndex, const ProcItem& item, const Vec3& point,
                                 const Vec3& normal) {
    ScatterInstance* record = grid.AddInstance(normal, point, itemIndex, NormalKey(normal));
    // The draws are made whether or not the record exists, so later placements do not move.
    const float scale = RandomFloat(item.scaleMin, item.scaleMax);
    const float rotation = RandomFloat(item.rotMin, item.rotMax);
    // The grid can refuse a record; the instance then gets no body either.
    if (record == nullptr) return;
    record->scale = TenthsByte(scale);
    record->rotation = TenthsByte(rotation);
    // A box of no usable size would only put a broken shape into the collision world.
    const Vec3& size = item.size;
    // The sum is not finite as soon as one component is infinite or NaN, so one test covers all
    // three.
    if (!item.collidable || !std::isfinite(size.x + size.y + size.z)) return;
    auto* body = new CollisionBody(CollisionBody::KindBox, 0);
    body->owner = nullptr;
    // The box is positioned by its centre: a height of 2 on ground at 5 puts it at 6.
    body->SetPosition({point.x, point.y, point.z + item.size.z * 0.5f});
    body->SetScale(item.size);
    body->Refresh();
    if (CollisionWorld* collision = CollisionWorld::GetInstance()) collision->AddObject(body);
    body->owner = this;
    // Listed even when there is no collision world, so the destructor still frees it.
    bodies.push_back(body);
    record->body = body;
}

// Draw runs each time, resubmitting the previous arrays when Prepare found no need to rebuild.
void ScatterBatch::Render() {
    Prepare();
    Draw();
}

void ScatterBatch::Prepare() {
    if (outline == nullptr || renderItem == nullptr) return;
    RenderScene* scene = RenderScene::GetCurrent();
    CameraNode* camera = scene ? scene->GetCamera() : nullptr;
    if (camera == nullptr) return;
    const Vec3 eye = camera->GetWorldPosition();
    const Vec3 forward = camera->GetWorldForward();
    const Vec3& at = *renderItem->GetPosition();
    const float ix = at.x - eye.x, iy = at.y - eye.y, iz = at.z - eye.z;
    // Refreshed before the early return below, so the item's distance stays current in frames
    // without a rebuild.
    renderItem->distance = std::sqrt(ix * ix + iy * iy + iz * iz);
    // The limit is used squared, so its sign has no effect: 0.25 normally, and 0 for a far view,
    // which makes the test below fail and rebuilds every frame.
    moveLimit = viewDistance > FarViewDistance ? 0.0f : -0.5f;
    const float mx = eye.x - lastCameraPosition.x, my = eye.y - lastCameraPosition.y,
                mz = eye.z - lastCameraPosition.z;
    const float turn = lastCameraForward.x * forward.x + lastCameraForward.y * forward.y +
                       lastCameraForward.z * forward.z;
    if (!dirty && moveLimit * moveLimit > mx * mx + my * my + mz * mz && turn > TurnCosine) return;
    // Stored only on a rebuild, so slow movement adds up until it passes the limit: two steps of
    // 0.3 in one direction trigger it, one does not.
    lastCameraPosition = eye;
    lastCameraForward = forward;
    dirty = 0;
    Rebuild(eye, *camera);
}

void ScatterBatch::Rebuild(const Vec3& eye, const CameraNode& camera) {
    ++rebuildCount;
    const int32_t budget = Budget();
    const uint32_t indexCapacity = uint32_t(budget * IndicesPerVertexBudget);
    positions.clear();
    texCoords.clear();
    indices.resize(indexCapacity);
    // Indices are filled from the back. With a capacity of 3000, a first mesh of 60 takes 2940 to
    // 2999 and the next takes the places before it, so the index order runs from the last instance
    // written to the first, roughly far to near.
    nextFreeIndex = indexCapacity;
    const auto emptyArrays = [this] {
        positions.clear();
        texCoords.clear();
        indices.clear();
        nextFreeIndex = 0;
    };

    const float d = viewDistance;
    const float cx = eye.x - grid.OriginX(), cy = eye.y - grid.OriginY();
    const float w = grid.CellWidth(), h = grid.CellHeight();
    // max(0, first - 1) and min(count, last + 1), without overflow at the saturated ends.
    const int32_t columnStart = std::max(1, TruncateToInt32((cx - d) / w)) - 1;
    // The end is exclusive. With 20 columns, a view from 4.7 to 9.2 cells gives start 3 and end
    // 10, so columns 3 to 9.
    const int32_t columnEnd = std::min(grid.Columns() - 1, TruncateToInt32((cx + d) / w)) + 1;
    const int32_t rowStart = std::max(1, TruncateToInt32((cy - d) / h)) - 1;
    const int32_t rowEnd = std::min(grid.Rows() - 1, TruncateToInt32((cy + d) / h)) + 1;
    // The end can fall below the start when the camera is far off the grid; such a range leaves
    // empty arrays.
    if (columnEnd - columnStart < 2 || rowEnd - rowStart < 2) {
        emptyArrays();
        return;
    }

    cellList.clear();
    for (int32_t row = rowStart; row < rowEnd; ++row)
        for (int32_t column = columnEnd - 1; column >= columnStart; --column) {
            ScatterCell* cell = grid.GetCell(column, row);
            if (cell == nullptr) continue;
            const float dx = cell->centreX - eye.x, dy = cell->centreY - eye.y;
            cell->distanceSquared = dx * dx + dy * dy;
            cellList.push_back(cell);
        }
    // Nearest first, so that when the budget runs out it is the distant cells that are lost.
    std::sort(cellList.begin(), cellList.end(), [](const ScatterCell* a, const ScatterCell* b) {
        return a->distanceSquared < b->distanceSquared;
    });

    const Vec3 centre = grid.BoundsCentre();
    uint32_t verticesWritten = 0, indicesWritten = 0;
    for (const ScatterCell* cell : cellList) {
        for (const ScatterInstance& record : cell->instances) {
            const ProcItem& item = *items[size_t(record.itemIndex)];
            if (item.GetMaterialDef() == nullptr) continue;
            // Instance positions are stored relative to the grid's centre.
            const Vec3 p{record.position[0] + centre.x, record.position[1] + centre.y,
                         record.position[2] + centre.z};
            bool outside = false;
            // The planes face outwards: an instance is culled once its centre lies more than its
            // radius beyond one of them.
            for (const Plane& plane : camera.frustumPlanes)
                if (plane.nx * p.x + plane.ny * p.y + plane.nz * p.z + plane.d > item.radius) {
                    outside = true;
                    break;
                }
            if (outside) continue;
            const float ex = p.x - eye.x, ey = p.y - eye.y, ez = p.z - eye.z;
            const float d2 = ex * ex + ey * ey + ez * ez;
            if (d2 > item.cutoffSquared) continue;
            // fadeStart is compared with a squared distance. With a start of 400, a factor of 0.01
            // and a squared distance of 450, the fade is 0.5; it shrinks the instance instead of
            // blending it out.
            const float fade =
                d2 <= item.fadeStart ? 1.0f : 1.0f + (item.fadeStart - d2) * item.fadeFactor;
            if (fade <= MinFade) continue;
            const int level = d2 > item.lod3Squared ? 3 : d2 > item.lod2Squared ? 2 : 1;
            const ProcItem::Level& mesh = item.GetLevel(level);
            const uint32_t vertexCount = mesh.VertexCount();
            if (vertexCount < 1) continue;
            const uint32_t indexCount = uint32_t(mesh.indices.size());
            // The first mesh that does not fit ends the whole rebuild, and what is already written
            // stays drawable. Reaching the budget exactly counts as not fitting, so 1000 holds at
            // most 999 vertices.
            if (verticesWritten + vertexCount >= uint32_t(budget) ||
                indicesWritten + indexCount >= indexCapacity) {
                if (indicesWritten == 0) emptyArrays();
                return;
            }

            Matrix4 r;
            // The farthest level turns to face the camera and ignores the stored rotation. Its
            // direction is flattened so that it turns about the vertical only.
            if (level == 3) {
                Vec3 toward{eye.x - p.x, eye.y - p.y, 0.0f};
                Vec3Normalize(toward);
                Quat q;
                QuaternionLookRotation(q, toward, Up);
                QuaternionToMatrix(r, q);
            } else {
                // Tenths of a radian back to radians: 31 becomes 3.1, about half a turn.
                const float a = float(record.rotation) * 0.1f;
                r.m[0] = std::cos(a);
                r.m[1] = std::sin(a);
                r.m[4] = -std::sin(a);
                r.m[5] = std::cos(a);
            }
            Matrix4 m;
            MultiplyMatrix4(m, grid.GetMatrix(record.matrixIndex), r);
            const float s = float(record.scale) * 0.1f * fade;
            // Only the rotation part is scaled; the position is written afterwards so that neither
            // the size nor the fade shifts the instance.
            for (int row = 0; row < 3; ++row)
                for (int column = 0; column < 3; ++column) m.m[row * 4 + column] *= s;
            m.m[12] = p.x;
            m.m[13] = p.y;
            m.m[14] = p.z;

            const float* v = mesh.positions.data();
            for (uint32_t i = 0; i < vertexCount; ++i, v += FloatsPerVertex) {
                const float x = v[0], y = v[1], z = v[2], vw = v[3];
                positions.push_back(m.m[0] * x + m.m[4] * y + m.m[8] * z + m.m[12] * vw);
                positions.push_back(m.m[1] * x + m.m[5] * y + m.m[9] * z + m.m[13] * vw);
                positions.push_back(m.m[2] * x + m.m[6] * y + m.m[10] * z + m.m[14] * vw);
                positions.push_back(vw);
            }
            // At most two floats per vertex are copied and any shortfall is padded with zeros, so
            // the texture coordinates stay in step with the positions.
            texCoords.insert(texCoords.end(), mesh.texCoords.begin(),
                             mesh.texCoords.begin() +
                                 std::min(mesh.texCoords.size(), vertexCount * FloatsPerTexCoord));
            texCoords.resize(size_t(verticesWritten + vertexCount) * FloatsPerTexCoord, 0.0f);
            nextFreeIndex -= indexCount;
            // Mesh indices count from 0, so they are moved up by the vertices already written.
            // They are stored in 16 bits, so the vertex budget must keep them at 65535 or below.
            for (uint32_t i = 0; i < indexCount; ++i)
                indices[nextFreeIndex + i] = uint16_t(mesh.indices[i] + verticesWritten);
            verticesWritten += vertexCount;
            indicesWritten += indexCount;
        }
    }
    // Reached with everything culled: clearing the presized index array leaves nothing for Draw to
    // submit.
    if (indicesWritten == 0) emptyArrays();
}

void ScatterBatch::Draw() {
    if (positions.empty() || renderItem == nullptr || geometry == nullptr) return;
    // Without a material there is nothing to draw with.
    if (material == nullptr) return;
    Renderer* renderer = SystemRenderer();
    if (renderer == nullptr) return;
    // Four floats make a vertex, so 400 floats count as 100 vertices.
    geometry->vertexCount = uint32_t(positions.size() / FloatsPerVertex);
    geometry->drawCount = DrawnIndexCount();
    geometry->SetPositions(positions.data());
    geometry->SetTexCoords(0, texCoords.data());
    geometry->SetIndices(DrawnIndices());
    geometry->ClearChanged();
    renderItem->SetMaterial(material);
    renderer->Submit(renderItem);
}
