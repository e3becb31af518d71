#pragma once
// Evaluates one check of the claim table on what a run left in its folder, reading each frame,
// audio file and log once.
#include "tests/demo/ClaimTable.h"
#include "tests/demo/FrameImage.h"
#include "tests/demo/WavSamples.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class CheckEvaluator {
public:
    explicit CheckEvaluator(std::string runFolder) : folder(std::move(runFolder)) {}

    // Empty when the check holds; otherwise what was found, against what the check wants.
    std::string Failure(const ClaimCheck& check);

private:
    std::string FrameFailure(const ClaimCheck& check);
    std::string SoundFailure(const ClaimCheck& check);
    std::string LogFailure(const ClaimCheck& check);
    std::string NearFailure(const ClaimCheck& check);
    // The log's lines, read once; null when it cannot be opened.
    const std::vector<std::string>* Log(const std::string& file);
    const FrameImage* Frame(const std::string& file, std::string& error);

    std::string folder;
    std::map<std::string, std::unique_ptr<FrameImage>> frames;
    std::map<std::string, std::unique_ptr<WavSamples>> sounds;
    std::map<std::string, std::vector<std::string>> logs;
};
