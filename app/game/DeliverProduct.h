#pragma once
// Turns a bought product into game goods: coins or cash into the wallet, maximum health,
// experience or the contents of an item pack; then the sound, the delivery event, the common
// save, the screens and the confirmation popup.
#include <cstdint>

class IAPCatalogue;
class IAPCatalogueEntry;
enum class DeliveryOutcome;

DeliveryOutcome DeliverProduct(const IAPCatalogueEntry& entry, IAPCatalogue* catalogue,
                               int32_t flag);
