#pragma once
// The sha256 digests of what the demo writes (every run's frames and audio.wav), by path under
// the demo's output folder, and the file of them kept beside the demo's scripts.
#include <map>
#include <string>
#include <vector>

using DigestList = std::map<std::string, std::string>; // path under the output folder -> hex

// The frames and audio files under the folder, with their digests.
DigestList DigestsOfRun(const std::string& outFolder);
// Reads a digest file ("HEX  PATH" lines, "#" comments); false with the reason in error.
bool ReadDigestFile(const std::string& path, DigestList& digests, std::string& error);
bool WriteDigestFile(const std::string& path, const DigestList& digests, std::string& error);
// One line for each file that changed, went or came between the two lists.
std::vector<std::string> DigestChanges(const DigestList& kept, const DigestList& run);
