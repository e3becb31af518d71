/*
 * Fits 2D and 3D drawing to a display turned in quarter steps. BuildProjection2d writes a whole
 * projection for pixel points, QuadTexCoordsFor picks a row of constants, and ApplyOrientationTo
 * edits an existing projection. No state is kept between calls. In the matrices, element 4 * row +
 * column is what input coordinate "row" adds to output coordinate "column".
 */
#include "render/driver/DisplayOrientation.h"

#include <cmath>
#include <utility>

static const float QuadTexCoordTable[4][8] = {
    {0, 0, 0, 1, 1, 1, 1, 0},
    {0, 1, 1, 1, 1, 0, 0, 0},
    {1, 1, 0, 1, 0, 0, 1, 0},
    {1, 0, 0, 0, 0, 1, 1, 1},
};

static int Known(int orientation) {
    return (orientation >= 1 && orientation <= 3) ? orientation : 0;
}

bool OrientationSwapsAxes(int orientation) {
    return orientation == 1 || orientation == 3;
}

void BuildProjection2d(Matrix4& out, int orientation, float width, float height) {
    out = Matrix4{};
    float* m = out.m;
    m[0] = m[5] = 0.0f;
    m[10] = -0.001f;
    // Row 0 is what x contributes, row 1 what y contributes, row 3 the offset.
    switch (Known(orientation)) {
    case 0:
        m[0] = 2.0f / width, m[12] = -1.0f;
        m[5] = -2.0f / height, m[13] = 1.0f;
        break;
    case 1:
        // x and y trade places: with width 480 and height 320 the point (320, 480) gives clip x 2
        // * 480 / 480 - 1 = 1 and clip y 1.
        m[4] = 2.0f / width, m[12] = -1.0f;
        m[1] = 2.0f / height, m[13] = -1.0f;
        break;
    case 2:
        m[0] = -2.0f / width, m[12] = 1.0f;
        m[5] = 2.0f / height, m[13] = -1.0f;
        break;
    default:
        m[4] = -2.0f / width, m[12] = 1.0f;
        m[1] = -2.0f / height, m[13] = 1.0f;
        break;
    }
}

const float* QuadTexCoordsFor(int orientation) {
    return QuadTexCoordTable[Known(orientation)];
}

static void TurnWithDisplay(float* m, int orientation) {
    // Columns 0 and 1 are clip x and y. The swap must precede the sign changes: orientation 1
    // turns (x, y) into (-y, x), orientation 3 into (y, -x).
    if (OrientationSwapsAxes(orientation)) {
        for (int row = 0; row < 4; ++row) std::swap(m[4 * row], m[4 * row + 1]);
    }
    if (orientation == 2 || orientation == 3) {
        for (int row = 0; row < 4; ++row) m[4 * row + 1] = -m[4 * row + 1];
    }
    if (orientation == 1 || orientation == 2) {
        for (int row = 0; row < 4; ++row) m[4 * row] = -m[4 * row];
    }
}

static void FollowAspect(float* m, int orientation, const Rect& viewport) {
    if (!OrientationSwapsAxes(orientation)) return;
    const float w = static_cast<float>(viewport.Width());
    const float h = static_cast<float>(viewport.Height());
    // An empty viewport or a degenerate projection has no aspect to follow.
    if (w <= 0.0f || h <= 0.0f || m[0] == 0.0f || m[5] == 0.0f) return;
    const float ratio = m[5] / m[0];
    // The nested calls reduce to m[5] * h / w: at 480 x 320 a 1.5 becomes 1.0, and m[0] follows so
    // that their ratio holds.
    m[5] = 1.0f / std::tan(std::atan(std::tan(std::atan(1.0f / m[5])) * w / h));
    m[0] = m[5] / ratio;
}

void ApplyOrientationTo(Matrix4& m, int kind, int orientation, const Rect& viewport) {
    if (kind == TurnProjection) {
        TurnWithDisplay(m.m, orientation);
    } else if (kind == FollowTurnedAspect) {
        FollowAspect(m.m, orientation, viewport);
    }
}
