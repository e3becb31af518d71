#pragma once
// What a scene node knows of the object that owns it (a renderable): the marks that node
// operations raise on it. Only these two fields so far; the owning object grows around them.
#include <cstdint>

struct SceneNodeOwner {
    // Raised by one each time the node's world matrix is recombined from an attachment.
    uint32_t changeCounter = 0;
    // Set when another node attaches to this owner's node.
    uint8_t carriesAttachment = 0;
};
