#pragma once
// The one place that chooses the socket implementation.
#include "online/net/ZoltPlayerSocket.h"

class ZoltPlayerSocketFactory {
public:
    // A new socket owned by the caller.
    static ZoltPlayerSocket* GetSocket(const char* serverName, int port,
                                       ZoltPlayerSocketObserver* observer);
};
