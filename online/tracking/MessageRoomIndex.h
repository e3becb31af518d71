#pragma once
// Where the next event of a tracking queue goes: the first message, front to back, with room for
// it. A tree of the messages' rooms (largest per subtree) finds it in steps that grow with the
// logarithm of the queue, not with the full messages ahead. Rooms only shrink outside packing
// (a message going out), so a room the tree holds may be too large, never too small: a message
// it names is checked, and corrected when it no longer has the room.
#include "online/tracking/TrackingMessage.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace tralo {

class MessageRoomIndex {
public:
    using Queue = std::vector<std::unique_ptr<Message>>;

    // The room a message has for one more event: bytes below the limit, -1 when it takes none.
    static int32_t RoomOf(const Message& message);

    // The first message of queue that takes an event of length bytes; queue.size() when none.
    size_t FindFirstFit(const Queue& queue, size_t length);
    // After the message at index changed, or was appended.
    void Update(const Queue& queue, size_t index);
    // After the queue was emptied, loaded or had messages taken out.
    void Forget() { rooms.clear(); }

private:
    void Rebuild(const Queue& queue);
    void Set(size_t index, int32_t room);

    size_t leaves = 0;
    std::vector<int32_t> rooms;           // rooms[1] is the root; leaves start at `leaves`
    std::vector<const Message*> messages; // the message each leaf was taken from
};

} // namespace tralo
