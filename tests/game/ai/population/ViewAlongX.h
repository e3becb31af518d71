#pragma once
// The frustum of a camera at the origin looking along +x, a quarter turn wide and high, from 1
// to 100: planes in CameraNode's order, normals pointing out.
#include "engine/core/Geometry.h"
#include "scene/graph/CameraNode.h"

#include <array>

inline std::array<Plane, CameraNode::PlaneCount> ViewAlongX() {
    constexpr float HalfSqrt2 = 0.70710678f;
    std::array<Plane, CameraNode::PlaneCount> f;
    f[CameraNode::FarPlane] = {1.0f, 0.0f, 0.0f, -100.0f};
    f[CameraNode::NearPlane] = {-1.0f, 0.0f, 0.0f, 1.0f};
    f[CameraNode::LeftPlane] = {-HalfSqrt2, HalfSqrt2, 0.0f, 0.0f};
    f[CameraNode::RightPlane] = {-HalfSqrt2, -HalfSqrt2, 0.0f, 0.0f};
    f[CameraNode::BottomPlane] = {-HalfSqrt2, 0.0f, -HalfSqrt2, 0.0f};
    f[CameraNode::TopPlane] = {-HalfSqrt2, 0.0f, HalfSqrt2, 0.0f};
    return f;
}
