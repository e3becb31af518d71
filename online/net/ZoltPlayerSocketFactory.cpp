#include "online/net/ZoltPlayerSocketFactory.h"

#include "online/net/CAndroidSocket.h"

ZoltPlayerSocket* ZoltPlayerSocketFactory::GetSocket(const char* serverName, int port,
                                                     ZoltPlayerSocketObserver* observer) {
    return new CAndroidSocket(serverName, port, observer);
}
