#include "online/platform/ZnTrafficLog.h"

namespace {

FILE* sendLog = nullptr;
FILE* recvLog = nullptr;

FILE* Open(FILE*& log, const char* name) {
    if (log) fclose(log);
    log = fopen(name, "wt");
    return log;
}

void Save(FILE* log, const char* data, int length) {
    if (log && data && length > 0) fwrite(data, 1, static_cast<size_t>(length), log);
}

void Close(FILE*& log) {
    if (log) fclose(log);
    log = nullptr;
}

} // namespace

FILE* ZN_DEBUG_OPEN_SENDDATA_LOG() {
    return Open(sendLog, "log_send.txt");
}
FILE* ZN_DEBUG_OPEN_RECVDATA_LOG() {
    return Open(recvLog, "log_recv.txt");
}
void ZN_DEBUG_SAVE_SENDDATA_LOG(const char* data, int length) {
    Save(sendLog, data, length);
}
void ZN_DEBUG_SAVE_RECVDATA_LOG(const char* data, int length) {
    Save(recvLog, data, length);
}
void ZN_DEBUG_CLOSE_SENDDATA_LOG() {
    Close(sendLog);
}
void ZN_DEBUG_CLOSE_RECVDATA_LOG() {
    Close(recvLog);
}
void ZN_DEBUG_INIT() {}
void ZN_DEBUG_FINALIZE() {}
