#pragma once
// The application folder on the device: the host's SD data folder followed by '/'. The glue
// sets it at start-up and makes it the working directory; device files the host writes there
// (the device configuration, the tracking configuration) are read from "%s%s" of it and a
// name. Empty until set, so names resolve against the working directory.
#include <string>

std::string GetApplicationPath();
// Adds the '/' when the folder does not end with one; empty stays empty.
void SetApplicationPath(const std::string& folder);
// "%s%s" of the application path and the name.
std::string MakeApplicationFilePath(const char* name);
