#pragma once
// The results the sharing manager reports as game events, by event id, and the hook through
// which the game turns them into its events: the sharing manager sits below the game and only
// names the id and the request's success.
#include <cstdint>

class EventManager;

inline constexpr int32_t SNSNameResultEvent = 201;        // a Facebook name request succeeded
inline constexpr int32_t SNSQVLiveLoginResultEvent = 202; // a QVLive login ended
inline constexpr int32_t SNSQVLivePostResultEvent = 203;  // a QVLive post to the wall ended

// Makes the game event of the id with the success and dispatches it through the manager.
using SNSResultDispatch = void (*)(EventManager& events, int32_t eventId, bool success);
