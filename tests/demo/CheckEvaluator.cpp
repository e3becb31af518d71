/*
 * Judges a check against the frames, sounds and logs in one folder and answers with a text that
 * says what is wrong, or an empty one if the check holds. Failure picks the judge by the check's
 * kind, and the judge loads the file, measures it and compares the result with the check's
 * numbers. What a number means depends on its place and on the kind, and the list is indexed
 * without a look at its length, so it must arrive complete. Loaded files stay in caches keyed by
 * name, while a failed load leaves no entry and is tried again next time.
 */
#include "tests/demo/CheckEvaluator.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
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
    // The bound itself passes in both directions. A measure that is not a number fails both
    // comparisons and so counts as a failure.
    if (atLeast ? found >= bound : found <= bound) return "";
    return std::string(measure) + " " + Number(found) + ", wanted " +
           (atLeast ? "at least " : "at most ") + Number(bound);
}

} // namespace

std::string CheckEvaluator::Failure(const ClaimCheck& check) {
    if (check.kind == "log" || check.kind == "nolog") return LogFailure(check);
    if (check.kind == "near") return NearFailure(check);
    if (check.kind == "sound" || check.kind == "silent" || check.kind == "steps")
        return SoundFailure(check);
    // Every kind not named above is taken for a check on a frame.
    return FrameFailure(check);
}

const FrameImage* CheckEvaluator::Frame(const std::string& file, std::string& error) {
    // Creates an empty slot if the name is new. It is filled after a successful load and erased
    // after a failed one, so no empty slot stays behind.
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
    // The cache keeps the image. It is held by pointer, so this address stays good when another
    // frame is added, which the comparison of two frames needs.
    return frame.get();
}

std::string CheckEvaluator::FrameFailure(const ClaimCheck& check) {
    std::string error;
    const FrameImage* frame = Frame(check.file, error);
    if (!frame) return error;
    const std::vector<double>& n = check.numbers;
    const std::string size =
        std::to_string(frame->Width()) + " x " + std::to_string(frame->Height());
    // Answered before the region is built, because this kind uses just two numbers.
    if (check.kind == "size")
        return frame->Width() == int(n[0]) && frame->Height() == int(n[1]) ? ""
                                                                           : "a frame of " + size;
    const Region region{int(n[0]), int(n[1]), int(n[2]), int(n[3])};
    // The measures below run on a region known to lie in the frame.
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
        // Each channel is compared by itself: with a tolerance of 10, a colour that is off by 9 in
        // all three still passes.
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
        // lacks wants fewer than n[8] pixels, written as at most n[8] - 1: for 5, a count of 4
        // passes and 5 fails.
        return Bound(what.c_str(), count, n[8] - 1, false);
    }
    // differs and matches: against the other frame's same region.
    const FrameImage* other = Frame(check.other, error);
    if (!other) return error;
    // The region was tested against the first frame; equal sizes mean that it fits the other one
    // too.
    if (other->Width() != frame->Width() || other->Height() != frame->Height())
        return check.other + " is not the size of " + check.file;
    const std::string what = "correlation with " + check.other;
    // Both kinds use the same number: matches needs at least that correlation, differs at most
    // that.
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
        // For this kind the third number is the largest step allowed.
        const int step = sound->LargestStep(check.numbers[0], check.numbers[1]);
        return Bound(("largest step between samples in " + seconds).c_str(), step, check.numbers[2],
                     false);
    }
    // The same level serves as a lower bound for sound and as an upper bound for silent.
    const double level = sound->Rms(check.numbers[0], check.numbers[1]);
    return Bound(("level (RMS) of " + seconds).c_str(), level, check.numbers[2],
                 check.kind == "sound");
}

const std::vector<std::string>* CheckEvaluator::Log(const std::string& file) {
    // Looks the name up without creating an entry, so a file that cannot be opened gives null,
    // while an empty log gives a list of no lines. Lines written after the first reading are not
    // seen.
    auto found = logs.find(file);
    if (found == logs.end()) {
        std::ifstream in(folder + "/" + file);
        if (!in) return nullptr;
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        found = logs.emplace(file, std::move(lines)).first;
    }
    return &found->second;
}

namespace {

// The check's pattern compiled into out; otherwise why it does not compile.
std::string CompilePattern(const ClaimCheck& check, std::regex& out) {
    // A bad pattern makes the constructor throw. Caught here, it becomes a failure text like any
    // other and does not end the run.
    try {
        out = std::regex(check.pattern);
    } catch (const std::regex_error& e) {
        return "the pattern does not compile: " + std::string(e.what());
    }
    return "";
}

} // namespace

std::string CheckEvaluator::LogFailure(const ClaimCheck& check) {
    const std::vector<std::string>* lines = Log(check.file);
    // Holds for nolog as well: a log that is absent does not count as one without matches.
    if (!lines) return check.file + " cannot be opened";
    std::regex pattern;
    if (std::string error = CompilePattern(check, pattern); !error.empty()) return error;
    // The pattern may match anywhere in a line unless it has anchors of its own. The first match
    // settles both kinds: log passes, and nolog fails and quotes the line.
    for (const std::string& line : *lines)
        if (std::regex_search(line, pattern))
            return check.kind == "log" ? "" : "a line matches: " + line;
    return check.kind == "log" ? "no line of " + std::to_string(lines->size()) + " matches" : "";
}

// The last line that matches names a point, its x and y the pattern's first two groups, within
// the distance of the check's point.
std::string CheckEvaluator::NearFailure(const ClaimCheck& check) {
    const std::vector<std::string>* lines = Log(check.file);
    if (!lines) return check.file + " cannot be opened";
    std::regex pattern;
    if (std::string error = CompilePattern(check, pattern); !error.empty()) return error;
    if (pattern.mark_count() < 2) return "the pattern needs two groups, the point's x and y";
    // A match refers to the text it was found in, not to a copy. That works after the loop because
    // the lines stay in the cache; a loop over copies would leave it pointing at nothing.
    std::smatch last;
    for (const std::string& line : *lines) {
        std::smatch match;
        if (std::regex_search(line, match, pattern)) last = match;
    }
    if (last.empty()) return "no line of " + std::to_string(lines->size()) + " matches";
    // A group without a number at its start reads as 0.
    const double x = std::strtod(last[1].str().c_str(), nullptr);
    const double y = std::strtod(last[2].str().c_str(), nullptr);
    const double distance = std::hypot(x - check.numbers[0], y - check.numbers[1]);
    // The distance is a straight line and the limit itself passes: for the point (0, 0) and a
    // limit of 5, (3, 4) is near and (3, 5), at 5.83, is not.
    if (distance <= check.numbers[2]) return "";
    return "the point (" + Number(x) + ", " + Number(y) + ") lies " + Number(distance) + " from (" +
           Number(check.numbers[0]) + ", " + Number(check.numbers[1]) + ")";
}
