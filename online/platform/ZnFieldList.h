#pragma once
// A reply payload taken apart at its delimiter into owned fields, for the components that read
// records by field number.
#include <string>
#include <vector>

// Every field, empty ones included; a text without the delimiter is one field.
std::vector<std::string> ZnSplitFields(const std::string& text, char delimiter);
// Field index cut to the length, logged when cut; empty when absent.
std::string ZnFieldAt(const std::vector<std::string>& fields, size_t index, int length);
