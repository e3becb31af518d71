/*
 * Keeps one constructor pointer per record type in a zero-initialised table indexed by type minus
 * FirstType, so a type that was not set reads as null and out-of-range types never index it.
 */
#include "gui/GuiPageKinds.h"

#include "gui/InterfaceLevel.h"

#include <array>
#include <cstddef>

namespace {

constexpr int32_t FirstType = InterfaceLevel::SpriteRecord;
constexpr int32_t LastType = InterfaceLevel::SliderRecord;

std::array<GuiPageKinds::Constructor, LastType - FirstType + 1> constructors{};

bool InRange(int16_t type) {
    return type >= FirstType && type <= LastType;
}

} // namespace

void GuiPageKinds::Set(int16_t type, Constructor make) {
    if (InRange(type)) constructors[size_t(type - FirstType)] = make;
}

GuiPageKinds::Constructor GuiPageKinds::Find(int16_t type) {
    return InRange(type) ? constructors[size_t(type - FirstType)] : nullptr;
}
