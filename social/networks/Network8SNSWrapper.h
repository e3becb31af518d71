#pragma once
// Network 8: network 7's placeholder, except that a message asked as HTML is refused with the
// isHtml report.
#include "social/networks/Network7SNSWrapper.h"

class Network8SNSWrapper : public Network7SNSWrapper {
public:
    void sendMessage(SNSRequest* request) override;
};
