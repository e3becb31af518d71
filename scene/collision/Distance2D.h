#pragma once
// Distances in the ground plane (x, y), for the AI's paths and areas.

float Distance2D(float ax, float ay, float bx, float by);
// From P to the segment AB when clamp is set, else to the line through A and B; a segment of
// no length gives |P - A|.
float PointSegmentDistance2D(float ax, float ay, float bx, float by, float px, float py,
                             bool clamp);
