#pragma once
// What the inventory's quick-buy offer asks of the game above it: the common save, the gameplay
// state's tutorials and the item tracking event. The game installs its implementation (a
// subclass); without one the inventory reaches this base, whose operations do nothing, so that
// the inventory runs on its own in tools and tests.
#include <cstdint>
#include <memory>

class ItemDef;

class InventoryServices {
public:
    InventoryServices() = default;
    InventoryServices(const InventoryServices&) = delete;
    InventoryServices& operator=(const InventoryServices&) = delete;
    virtual ~InventoryServices() = default;

    // The installed services, or a shared base that does nothing.
    static InventoryServices& Get();
    // Owns the services from now on, deleting the ones before; null removes them.
    static void Install(std::unique_ptr<InventoryServices> services);

    virtual void SaveCommon() {}
    // The gameplay state's tutorial mode, and whether tutorial n was shown already.
    virtual bool IsTutorialMode() { return false; }
    virtual bool IsTutorialShown(int32_t /*n*/) { return true; }
    virtual void ShowTutorialOnce(int32_t /*n*/) {}
    // Sends the tracking event describing the item with the event code.
    virtual void TrackItemEvent(const ItemDef& /*item*/, int32_t /*code*/) {}
};
