#include "online/net/ChunkedBodyDecoder.h"

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

bool ChunkedBodyDecoder::TakeSizeLine() {
    size_t digits = line.find_first_of(" ;\t");
    if (digits == std::string::npos) digits = line.size();
    if (digits == 0) return false;
    size_t size = 0;
    for (size_t i = 0; i < digits; ++i) {
        int value = HexValue(line[i]);
        if (value < 0) return false;
        size = size * 16 + static_cast<size_t>(value);
        if (size > maxBodyBytes) return false;
    }
    line.clear();
    if (size == 0) {
        status = Status::Done;
        return true;
    }
    if (size > maxBodyBytes - bodyBytes) return false;
    remaining = size;
    phase = Phase::Data;
    return true;
}

ChunkedBodyDecoder::Status ChunkedBodyDecoder::Feed(const char* data, size_t length,
                                                    std::string& body) {
    size_t at = 0;
    while (status == Status::NeedMore && at < length) {
        switch (phase) {
        case Phase::SizeLine: {
            line.push_back(data[at++]);
            if (line.size() >= 2 && line.compare(line.size() - 2, 2, "\r\n") == 0) {
                line.resize(line.size() - 2);
                if (!TakeSizeLine()) status = Status::Failed;
            } else if (line.size() > MaxSizeLine) {
                status = Status::Failed;
            }
            break;
        }
        case Phase::Data: {
            size_t take = length - at < remaining ? length - at : remaining;
            body.append(data + at, take);
            at += take;
            remaining -= take;
            bodyBytes += take;
            if (remaining == 0) phase = Phase::DataEnd;
            break;
        }
        case Phase::DataEnd: {
            line.push_back(data[at++]);
            if (line.size() == 2) {
                if (line != "\r\n") {
                    status = Status::Failed;
                    break;
                }
                line.clear();
                phase = Phase::SizeLine;
            }
            break;
        }
        }
    }
    return status;
}
