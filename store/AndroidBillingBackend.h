#pragma once
// The Android billing backend's list of restored products: the product ids the host's
// managed-purchase restore reported as owned already, which a later purchase of the same
// product takes as bought without asking the host. The host reports them on its own thread;
// the game thread reads them, so the list is locked.
#include <string>
#include <vector>

// Appends a product id to the restored list; duplicates are kept, a null id is ignored.
void AddRestoredTransaction(const char* productId);
// Empties the list, as the start of an item-list walk does before asking the host to restore.
void ClearRestoredTransactions();
// A copy of the restored ids, in the order they were reported.
std::vector<std::string> GetRestoredTransactions();
