// Which entry of the built-in catalogs an object of the stage was made from, by the entry's name
// (catalog ids are fresh on every launch, names are not), and whether it was made as the entry's
// one simple shape rather than its full build (set pieces have both). What a saved set rebuilds an
// object from. A plain value; any thread.
#pragma once

#include "Platform/Json/JsonCodec.h"

#include <QString>

namespace tessaroy::studio {

struct StudioCatalogEntry {
    QString name;
    bool isSimpleShape = false;

    static constexpr auto jsonFields()
    {
        return std::tuple {platform::jsonField("name", &StudioCatalogEntry::name),
            platform::jsonField("simpleShape", &StudioCatalogEntry::isSimpleShape)};
    }
    bool operator==(const StudioCatalogEntry&) const = default;
};

} // namespace tessaroy::studio
