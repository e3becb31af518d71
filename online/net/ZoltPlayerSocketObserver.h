#pragma once
// What a socket's exchange needs from its owner: the request bytes to send and a place for the
// response.

class ZoltPlayerSocketObserver {
public:
    virtual ~ZoltPlayerSocketObserver() = default;
    // The observer owns the bytes.
    virtual char* GetRequestData() = 0;
    virtual int GetRequestLength() = 0;
    // The whole response; copy what is kept, the bytes go right after the call.
    virtual void SetResponseData(char* data, int length) = 0;
    // Body bytes arrived so far (0 after a receive error).
    virtual void SetResponseLen(int length) = 0;
};
