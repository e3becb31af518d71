#pragma once
// What the host tells the library about the device: its identifier and MAC address text (handed
// over once at start) and whether it is online (asked each time). The glue fills them in; the
// online features read them here, so nothing below the shell reaches into it. Safe to use from
// any thread.
#include <string>

using ConnectivityProbe = int (*)();

void SetHostDeviceIdentity(const std::string& deviceId, const std::string& macAddress);
std::string HostDeviceIdentifier();
std::string HostMacAddress();

// Installs the question the host answers; null makes the device count as offline.
void SetConnectivityProbe(ConnectivityProbe probe);
bool HostHasConnectivity();
