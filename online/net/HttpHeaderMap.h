#pragma once
// The header lines of a response: names compare without regard to letter case, as HTTP says.
#include <map>
#include <string>
#include <strings.h>

struct HeaderNameLess {
    bool operator()(const std::string& a, const std::string& b) const {
        return strcasecmp(a.c_str(), b.c_str()) < 0;
    }
};

using HttpHeaderMap = std::map<std::string, std::string, HeaderNameLess>;
