#pragma once
// One resolved host name: its IPv4 address, in network byte order.
#include <cstdint>
#include <string>

struct HostEntry {
    std::string name;
    // Bytes of the address (4 for IPv4).
    int addressLength = 0;
    uint32_t address = 0;
};
