#pragma once
// Two debugging logs of the raw traffic ("log_send.txt", "log_recv.txt" in the current folder).
// Nothing in the online client opens them: they would hold every request and reply.
#include <cstdio>

FILE* ZN_DEBUG_OPEN_SENDDATA_LOG();
FILE* ZN_DEBUG_OPEN_RECVDATA_LOG();
void ZN_DEBUG_SAVE_SENDDATA_LOG(const char* data, int length);
void ZN_DEBUG_SAVE_RECVDATA_LOG(const char* data, int length);
void ZN_DEBUG_CLOSE_SENDDATA_LOG();
void ZN_DEBUG_CLOSE_RECVDATA_LOG();
void ZN_DEBUG_INIT();
void ZN_DEBUG_FINALIZE();
