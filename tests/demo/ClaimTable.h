#pragma once
// The table of what the README claims about the demo's frames, sound and log (claims.txt):
// runs, each with its folder under the demo's output, and under each run its claims with their
// checks. The table's own comment says how it is written.
#include <string>
#include <vector>

struct ClaimCheck {
    int line = 0;
    std::string file;            // under the run's folder
    std::string kind;            // lit, dark, colour, has, ..., sound, silent, log, nolog, near
    std::vector<double> numbers; // the region, colour, bounds, seconds or point, in table order
    std::string other;           // differs and matches: the other frame
    std::string pattern;         // log, nolog and near
};

struct Claim {
    int line = 0;
    std::string text;
    std::string pending; // the fix after which it holds, when it does not hold yet
    std::vector<ClaimCheck> checks;
};

struct DemoRun {
    std::string name;
    std::string folder;
    std::vector<Claim> claims;
};

// Reads the table; false with "FILE:LINE: reason" in error on a line it does not understand.
bool ReadClaimTable(const std::string& path, std::vector<DemoRun>& runs, std::string& error);
