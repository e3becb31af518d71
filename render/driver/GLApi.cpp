/*
 * Sums, clears and names the call counters, visiting them one at a time without a lock.
 */
#include "render/driver/GLApi.h"

uint32_t GLApi::TotalCount() {
    uint32_t total = 0;
    for (uint32_t f = 0; f < FunctionCount; ++f) total += counts[f].load(std::memory_order_relaxed);
    return total;
}

void GLApi::ResetCounts() {
    for (uint32_t f = 0; f < FunctionCount; ++f) counts[f].store(0, std::memory_order_relaxed);
}

const char* GLApi::Name(Function f) {
#define GLAPI_NAME(result, name, parameters, arguments) "gl" #name,
    // Expanded from the list that also makes the enum, so names[f] belongs to f.
    static const char* const names[] = {GLAPI_FUNCTIONS(GLAPI_NAME)};
#undef GLAPI_NAME
    return f < FunctionCount ? names[f] : "";
}
