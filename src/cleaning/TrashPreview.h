#pragma once

#include "cleaning/CleanPreview.h"
#include "cleaning/TrashCans.h"

// The trash cans' items, each with the bytes of its whole tree, as emptying the cans would
// remove them. An item holding a folder that belongs to someone else and cannot be read stays,
// as the emptying leaves it.
class TrashPreview : public CategoryPreview {
  public:
    explicit TrashPreview(TrashCans cans) : m_cans(std::move(cans)) {}
    CategoryListing list() override;

  private:
    TrashCans m_cans;
};
