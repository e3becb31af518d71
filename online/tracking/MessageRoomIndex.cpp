#include "online/tracking/MessageRoomIndex.h"

#include "online/tracking/TrackingManager.h"

#include <algorithm>

namespace tralo {

int32_t MessageRoomIndex::RoomOf(const Message& message) {
    if (message.sent || message.eventCount >= TrackingManager::MaxEventsPerMessage) return -1;
    return TrackingManager::MaxMessageBytes - message.length;
}

void MessageRoomIndex::Rebuild(const Queue& queue) {
    leaves = 1;
    while (leaves < queue.size()) leaves *= 2;
    rooms.assign(2 * leaves, -1);
    messages.assign(leaves, nullptr);
    for (size_t i = 0; i < queue.size(); ++i) {
        rooms[leaves + i] = RoomOf(*queue[i]);
        messages[i] = queue[i].get();
    }
    for (size_t node = leaves - 1; node > 0; --node)
        rooms[node] = std::max(rooms[2 * node], rooms[2 * node + 1]);
}

void MessageRoomIndex::Set(size_t index, int32_t room) {
    size_t node = leaves + index;
    rooms[node] = room;
    for (node /= 2; node > 0; node /= 2)
        rooms[node] = std::max(rooms[2 * node], rooms[2 * node + 1]);
}

size_t MessageRoomIndex::FindFirstFit(const Queue& queue, size_t length) {
    // A queue whose size is not the tree's was changed behind its back: the tree starts over.
    if (rooms.empty() || messages.size() < queue.size() ||
        (queue.size() < messages.size() && messages[queue.size()] != nullptr) ||
        (!queue.empty() && messages[queue.size() - 1] != queue.back().get()))
        Rebuild(queue);
    for (;;) {
        if (rooms[1] < 0 || size_t(rooms[1]) <= length) return queue.size();
        size_t node = 1;
        while (node < leaves) {
            node *= 2;
            if (rooms[node] < 0 || size_t(rooms[node]) <= length) ++node;
        }
        const size_t index = node - leaves;
        if (messages[index] != queue[index].get()) {
            Rebuild(queue);
            continue;
        }
        const int32_t room = RoomOf(*queue[index]);
        if (room >= 0 && size_t(room) > length) return index;
        Set(index, room); // it filled or went out since the tree last saw it
    }
}

void MessageRoomIndex::Update(const Queue& queue, size_t index) {
    if (rooms.empty() || index >= leaves) {
        Rebuild(queue);
        return;
    }
    messages[index] = queue[index].get();
    Set(index, RoomOf(*queue[index]));
}

} // namespace tralo
