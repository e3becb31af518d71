// A collision-geometry file read from memory and from a stdio file, then searched by a ray and
// a box.
#include "engine/core/FileStream.h"
#include "scene/collision/CollisionBody.h"
#include "scene/collision/CollisionGeometry.h"
#include "tests/fuzz/FuzzInput.h"

namespace {

void Exercise(Stream& stream) {
    stream.Open();
    CollisionGeometry mesh;
    mesh.SetStream(&stream);
    // Zero means the mesh loaded; otherwise only the stream is closed.
    if (mesh.Load() == 0) {
        mesh.Refresh();
        CollisionQuery query;
        query.origin = {0.5f, 0.5f, 100};
        query.length = 200;
        // Each query takes a fresh stamp, so the second run does not reuse the first one's.
        query.stamp = CollisionQuery::NextStamp();
        Vec3 point;
        CollisionHit hit;
        mesh.RayTest(query, point, hit, 0xFFFFFFFF);
        CollisionBody box(CollisionBody::KindBox, 0x1, {0, 0, 0}, {}, {2, 2, 2});
        box.OverlapWith(mesh, nullptr, 0xFFFFFFFF);
        std::vector<Vec3> outline;
        // The outline is built only for meshes below 64 vertices.
        if (mesh.GetVertexCount() < 64) mesh.BuildOutline(outline);
    }
    stream.Close();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The temporary stream lives until the end of this full expression, so the reference stays
    // valid throughout the call.
    Exercise(*FuzzStream(data, size, "ground.col"));
    FileStream file(PooledString(WriteFuzzFile(data, size).c_str()), FileStream::ModeRead,
                    PooledString("ground.col"));
    Exercise(file);
    EndFuzzInput();
    return 0;
}
