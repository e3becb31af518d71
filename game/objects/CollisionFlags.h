#pragma once
// The collision flag bits that level objects give their collision: what a query's mask finds.
#include <cstdint>

namespace CollisionFlags {

// General queries include it.
constexpr uint32_t Solid = 0x1;
// Climbing refuses an object that carries it.
constexpr uint32_t NotClimbable = 0x1000;
// Filters: the collision stops only the movers it names.
constexpr uint32_t VehiclesOnly = 0x2000;
constexpr uint32_t PlayerOnly = 0x4000;
constexpr uint32_t NpcsOnly = 0x8000;
constexpr uint32_t CameraOnly = 0x10000;
// The bodies of covers, which cover movement probes for.
constexpr uint32_t CoverCategory = 0x40000;

} // namespace CollisionFlags
