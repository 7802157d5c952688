// What the add menu's and the drawer's category lists share: the first entries of a catalog as
// assets, and a category by its exact text. Plain look-ups over constant catalogs; main thread.
#pragma once

#include "Studio/StudioAssets.h"

#include <QString>

#include <algorithm>
#include <optional>
#include <vector>

namespace tessaroy::views::CatalogLists {

// The first `count` entries (all of a shorter catalog), in catalog order.
template<typename Entry>
void append(std::vector<const studio::StudioAsset*>& assets, const std::vector<Entry>& catalog, std::size_t count)
{
    for (std::size_t i = 0; i < std::min(count, catalog.size()); ++i)
        assets.push_back(&catalog[i]);
}

template<typename Category, typename Cases>
std::optional<Category> named(const Cases& cases, QString (*text)(Category), const QString& wanted)
{
    for (Category category : cases)
        if (text(category) == wanted)
            return category;
    return std::nullopt;
}

} // namespace tessaroy::views::CatalogLists
