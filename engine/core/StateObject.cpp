/*
 * Supplies the default name, a reference to the shared empty handle.
 */
#include "engine/core/StateObject.h"

const PooledString& StateObject::GetName(int) const {
    return PooledString::Empty;
}
