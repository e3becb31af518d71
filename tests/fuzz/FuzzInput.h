#pragma once
// What every fuzz target shares: the input as a memory stream or as a file for readers that
// open files by name, and the end of an input, after which nothing of it may stay behind.
#include "engine/core/MemoryStream.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class TempDir;

// A stream over a copy of the input, named like the files the reader is given.
std::unique_ptr<MemoryStream> FuzzStream(const uint8_t* data, size_t size, const char* name);

// The input as one file of a temporary folder of this process, rewritten for each input.
// The file name is lower case, as resource files are stored.
const std::string& WriteFuzzFile(const uint8_t* data, size_t size);

// A temporary folder of this process mounted in the file system for every name. The first call
// writes the files (name, bytes) and mounts the folder; later calls return it as it is.
using FuzzFiles = std::vector<std::pair<std::string, std::string>>;
const TempDir& MountedFuzzFolder(const FuzzFiles& files);

// The input as text, cut at its first zero byte.
std::string FuzzText(const uint8_t* data, size_t size);

// Drops the log lines an input left in the log capture, so that the capture does not grow
// with the run.
void EndFuzzInput();
