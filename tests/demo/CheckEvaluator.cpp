#include "tests/demo/CheckEvaluator.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <regex>

namespace {

std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3g", value);
    return text;
}

std::string ColourText(const Colour& c) {
    return Number(c.r) + "," + Number(c.g) + "," + Number(c.b);
}

// The bound a measure must reach (at least) or keep (at most), as a failure text.
std::string Bound(const char* measure, double found, double bound, bool atLeast) {
    if (atLeast ? found >= bound : found <= bound) return "";
    return std::string(measure) + " " + Number(found) + ", wanted " +
           (atLeast ? "at least " : "at most ") + Number(bound);
}

} // namespace

std::string CheckEvaluator::Failure(const ClaimCheck& check) {
    if (check.kind == "log" || check.kind == "nolog") return LogFailure(check);
    if (check.kind == "sound" || check.kind == "silent" || check.kind == "steps")
        return SoundFailure(check);
    return FrameFailure(check);
}

const FrameImage* CheckEvaluator::Frame(const std::string& file, std::string& error) {
    auto& frame = frames[file];
    if (!frame) {
        auto loaded = std::make_unique<FrameImage>();
        if (!loaded->Load(folder + "/" + file, error)) {
            error = file + " " + error;
            frames.erase(file);
            return nullptr;
        }
        frame = std::move(loaded);
    }
    return frame.get();
}

std::string CheckEvaluator::FrameFailure(const ClaimCheck& check) {
    std::string error;
    const FrameImage* frame = Frame(check.file, error);
    if (!frame) return error;
    const std::vector<double>& n = check.numbers;
    const std::string size =
        std::to_string(frame->Width()) + " x " + std::to_string(frame->Height());
    if (check.kind == "size")
        return frame->Width() == int(n[0]) && frame->Height() == int(n[1]) ? ""
                                                                           : "a frame of " + size;
    const Region region{int(n[0]), int(n[1]), int(n[2]), int(n[3])};
    if (!frame->Holds(region)) return "the region lies outside the " + size + " frame";
    const std::string& k = check.kind;
    if (k == "lit") return Bound("mean brightness", frame->MeanBrightness(region), n[4], true);
    if (k == "dark") return Bound("mean brightness", frame->MeanBrightness(region), n[4], false);
    if (k == "detail")
        return Bound("brightness spread", frame->BrightnessSpread(region), n[4], true);
    if (k == "plain")
        return Bound("brightness spread", frame->BrightnessSpread(region), n[4], false);
    if (k == "colour") {
        const Colour mean = frame->MeanColour(region), want{n[4], n[5], n[6]};
        if (std::abs(mean.r - want.r) <= n[7] && std::abs(mean.g - want.g) <= n[7] &&
            std::abs(mean.b - want.b) <= n[7])
            return "";
        return "mean colour " + ColourText(mean) + ", wanted " + ColourText(want) + " within " +
               Number(n[7]);
    }
    if (k == "has" || k == "lacks") {
        const int count = frame->CountNear(region, {n[4], n[5], n[6]}, n[7]);
        const std::string what = "pixels near " + Number(n[4]) + "," + Number(n[5]) + "," +
                                 Number(n[6]) + " (within " + Number(n[7]) + ")";
        if (k == "has") return Bound(what.c_str(), count, n[8], true);
        return Bound(what.c_str(), count, n[8] - 1, false);
    }
    // differs and matches: against the other frame's same region.
    const FrameImage* other = Frame(check.other, error);
    if (!other) return error;
    if (other->Width() != frame->Width() || other->Height() != frame->Height())
        return check.other + " is not the size of " + check.file;
    const std::string what = "correlation with " + check.other;
    return Bound(what.c_str(), frame->Correlation(region, *other), n[4], k == "matches");
}

std::string CheckEvaluator::SoundFailure(const ClaimCheck& check) {
    auto& sound = sounds[check.file];
    if (!sound) {
        auto loaded = std::make_unique<WavSamples>();
        std::string error;
        if (!loaded->Load(folder + "/" + check.file, error)) {
            sounds.erase(check.file);
            return check.file + " " + error;
        }
        sound = std::move(loaded);
    }
    const std::string seconds = "seconds " + Number(check.numbers[0]) + ".." +
                                Number(check.numbers[1]) + " of " + Number(sound->Seconds());
    if (check.kind == "steps") {
        const int step = sound->LargestStep(check.numbers[0], check.numbers[1]);
        return Bound(("largest step between samples in " + seconds).c_str(), step, check.numbers[2],
                     false);
    }
    const double level = sound->Rms(check.numbers[0], check.numbers[1]);
    return Bound(("level (RMS) of " + seconds).c_str(), level, check.numbers[2],
                 check.kind == "sound");
}

std::string CheckEvaluator::LogFailure(const ClaimCheck& check) {
    auto found = logs.find(check.file);
    if (found == logs.end()) {
        std::ifstream in(folder + "/" + check.file);
        if (!in) return check.file + " cannot be opened";
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        found = logs.emplace(check.file, std::move(lines)).first;
    }
    std::regex pattern;
    try {
        pattern = std::regex(check.pattern);
    } catch (const std::regex_error& e) {
        return "the pattern does not compile: " + std::string(e.what());
    }
    for (const std::string& line : found->second)
        if (std::regex_search(line, pattern))
            return check.kind == "log" ? "" : "a line matches: " + line;
    return check.kind == "log" ? "no line of " + std::to_string(found->second.size()) + " matches"
                               : "";
}
