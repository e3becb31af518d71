#pragma once
// The base of the menus the interface manager keeps, known by their id. A menu's update
// returns 1 once it is finished; until a menu's own screen comes, it is finished at once and
// draws nothing.
#include <cstdint>

class Menu {
public:
    explicit Menu(int32_t id) : id(id) {}
    virtual ~Menu() = default;

    int32_t GetId() const { return id; }
    virtual int32_t Update() { return Finished; }
    virtual void Draw() {}

    static constexpr int32_t Finished = 1;

private:
    int32_t id;
};
