#pragma once
// Clips the 2D layer to a box, cut to the clip rectangle already in force; the destructor brings
// the previous clipping back (or none when clipping was off).
class NestedClip {
public:
    // left, top, right, bottom in virtual units.
    explicit NestedClip(const float box[4]);
    ~NestedClip();
    NestedClip(const NestedClip&) = delete;
    NestedClip& operator=(const NestedClip&) = delete;

private:
    bool wasClipping;
    float saved[4] = {};
};
