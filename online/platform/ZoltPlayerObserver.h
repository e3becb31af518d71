#pragma once
// What a platform component reports to its owner: every request ends in exactly one of these.

class ZoltPlayerObserver {
public:
    virtual ~ZoltPlayerObserver() = default;
    // The exchange failed, or the reply was not one of the platform's protocol.
    virtual void OnNetworkError() = 0;
    // No complete reply within the time-out.
    virtual void OnRequestTimeout(int functionId) = 0;
    // The data is valid only during the call.
    virtual void OnRequestSuccess(int functionId, const char* data, int length) = 0;
    // A server error, or a request the component refused before sending.
    virtual void OnRequestFailure(int functionId, int errorCode) = 0;
};
