/*
 * Turns the line-based claim table into nested runs, claims and checks. Blank lines and lines
 * starting with # are skipped; otherwise the first word decides what a line is, and a word that is
 * no keyword is taken as the file of a check. Nesting comes from order alone: a claim joins the
 * latest run, and a check or a pending line joins that run's latest claim. Reading stops at the
 * first line that is not understood, and what was read before it stays in the caller's list.
 */
#include "tests/demo/ClaimTable.h"

#include <fstream>
#include <map>
#include <sstream>

namespace {

// The numbers each kind of check takes after its file, and whether another frame comes
// before its last number.
struct CheckShape {
    size_t numbers;
    bool otherFrame;
};

const std::map<std::string, CheckShape>& Shapes() {
    static const std::map<std::string, CheckShape> shapes = {
        {"lit", {5, false}},   {"dark", {5, false}},   {"colour", {8, false}},
        {"has", {9, false}},   {"lacks", {9, false}},  {"detail", {5, false}},
        {"plain", {5, false}}, {"differs", {5, true}}, {"matches", {5, true}},
        {"sound", {3, false}}, {"silent", {3, false}}, {"steps", {3, false}},
        {"size", {2, false}},
    };
    return shapes;
}

std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    // Blank text has no first character to keep, and substr would throw if it were given npos as
    // its start.
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// "near" takes the point and its distance before its pattern.
constexpr size_t NearNumbers = 3;

bool ReadCheck(std::istringstream& fields, ClaimCheck& check, std::string& reason) {
    if (check.kind == "near") {
        for (size_t i = 0; i < NearNumbers; ++i) {
            double number = 0.0;
            if (!(fields >> number)) {
                reason = "\"near\" takes 3 numbers and a pattern";
                return false;
            }
            check.numbers.push_back(number);
        }
    }
    // The pattern is the rest of the line, so it may hold spaces. "near 1 2 3 two words" leaves
    // the numbers 1, 2, 3 and the pattern "two words".
    if (check.kind == "log" || check.kind == "nolog" || check.kind == "near") {
        std::string rest;
        std::getline(fields, rest);
        check.pattern = Trimmed(rest);
        if (check.pattern.empty()) reason = "a log check needs a pattern";
        return !check.pattern.empty();
    }
    const auto shape = Shapes().find(check.kind);
    if (shape == Shapes().end()) {
        reason = "no check is called \"" + check.kind + "\"";
        return false;
    }
    for (size_t i = 0; i < shape->second.numbers; ++i) {
        // The other frame's name stands just before the last number: "differs" takes four numbers,
        // then the name at i = 4, then the fifth number.
        const bool otherFirst = shape->second.otherFrame && i + 1 == shape->second.numbers;
        double number = 0.0;
        if ((otherFirst && !(fields >> check.other)) || !(fields >> number)) {
            reason = "\"" + check.kind + "\" takes " + std::to_string(shape->second.numbers) +
                     " numbers" + (shape->second.otherFrame ? " and another frame" : "");
            return false;
        }
        check.numbers.push_back(number);
    }
    // Leftover words are refused, so a check with one number too many fails here rather than
    // passing with the wrong meaning.
    std::string extra;
    if (fields >> extra) {
        reason = "\"" + extra + "\" is more than \"" + check.kind + "\" takes";
        return false;
    }
    return true;
}

} // namespace

bool ReadClaimTable(const std::string& path, std::vector<DemoRun>& runs, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = path + " cannot be opened";
        return false;
    }
    std::string line, reason;
    for (int number = 1; std::getline(in, line); ++number) {
        const std::string text = Trimmed(line);
        if (text.empty() || text[0] == '#') continue;
        std::istringstream fields(text);
        std::string word;
        fields >> word;
        if (word == "run") {
            DemoRun run;
            if (!(fields >> run.name >> run.folder)) reason = "a run needs a name and a folder";
            // Added even when its fields are incomplete; the reason set above ends the read below.
            runs.push_back(run);
        } else if (runs.empty()) {
            reason = "a claim comes before the first run";
        } else if (word == "claim") {
            Claim claim;
            claim.line = number;
            claim.text = Trimmed(text.substr(word.size()));
            runs.back().claims.push_back(claim);
        } else if (runs.back().claims.empty()) {
            reason = "a check comes before its run's first claim";
        } else if (word == "pending") {
            runs.back().claims.back().pending = Trimmed(text.substr(word.size()));
        } else {
            // In "a.png size 64 48" the first word is the file and the second the kind. With no
            // second word the kind stays empty, which ReadCheck refuses as unknown.
            ClaimCheck check;
            check.line = number;
            check.file = word;
            fields >> check.kind;
            if (ReadCheck(fields, check, reason)) runs.back().claims.back().checks.push_back(check);
        }
        if (!reason.empty()) {
            error = path + ":" + std::to_string(number) + ": " + reason;
            return false;
        }
    }
    return true;
}
