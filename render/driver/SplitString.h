#pragma once
// Splits a text into its maximal runs of characters that are not delimiters. Delimiters compare
// ignoring letter case; runs of them, leading and trailing ones never make empty tokens.
#include <string>
#include <vector>

std::vector<std::string> SplitString(const std::string& text, const std::string& delimiters);
