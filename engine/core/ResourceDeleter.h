#pragma once
// The deleter of a shared resource: when the last shared reference goes, the resource is
// deleted (its destructor releases what it loaded) and the stream it kept is handed back to
// the file system that made it.
#include "engine/core/FileSystem.h"
#include "engine/core/Resource.h"

namespace zor::res {

struct ResourceDeleter {
    void operator()(Resource* resource) const {
        if (!resource) return;
        Stream* source = resource->GetStream();
        delete resource;
        if (source) FileSystem::GetInstance()->Close(source);
    }
};

} // namespace zor::res

using zor::res::ResourceDeleter;
