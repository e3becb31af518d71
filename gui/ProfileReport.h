#pragma once
// The profiler's on-screen report: a heading and one row per sample, drawn with the text
// renderer (font 2, no anchor, outline or shadow). Nothing produces samples in the engine yet,
// so nothing reports.
#include <cstdint>

class ProfileReport {
public:
    ProfileReport() = default;
    virtual ~ProfileReport() = default;

    // Draws the heading with the loop index at (10, 60) and a rule of 38 dashes at (10, 75);
    // the rows start again at the top.
    virtual void BeginReport(int32_t loop);
    // Draws "name : a : b : count" at x 10, y 90 + 15 per row already drawn.
    virtual void ReportSample(const char* name, float a, float b, int32_t count);
    virtual void EndReport() {}

    int32_t GetRowCount() const { return rows; }

private:
    int32_t rows = 0;
};
