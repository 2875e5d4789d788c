#pragma once

#include "cleaning/CleanPreview.h"
#include "cleaning/RegistryCleaners.h"

class RegistryStore;

// A registry cleaner's row listed through the same store it cleans: each value of a key it
// deletes (a key that has subkeys is refused by the store, so its values stay), and each
// setting it writes where the key is there to take it. The store's providers serve the values
// from the desktop's real lists, so these are the real entries.
class RegistryListPreview : public CategoryPreview {
  public:
    RegistryListPreview(const RegistryCleaners::Cleaner& row, RegistryStore& store)
        : m_row(row), m_store(store) {}
    CategoryListing list() override;

  private:
    void listDeletedKey(const RegistryCleaners::Operation& operation, CategoryListing& listing);
    void listWrittenValue(const RegistryCleaners::Operation& operation, CategoryListing& listing);

    const RegistryCleaners::Cleaner& m_row;
    RegistryStore& m_store;
};
