/*
 * Builds the font of a text style from a size and weight in one table and a family from the font
 * map. The proportional and monospaced fonts share that table, so a role measures the same in
 * both; the overload with a weight takes the finished font and replaces only that.
 */
#include "Platform/Ui/FontRole.h"

#include "Platform/Ui/FontFamilyMap.h"

namespace tessaroy::platform {

namespace {

struct RoleMetrics {
    int pixelSize;
    QFont::Weight weight;
};

RoleMetrics metrics(FontRole role)
{
    switch (role) {
    case FontRole::largeTitle:
        return {26, QFont::Normal};
    case FontRole::title:
        return {22, QFont::Normal};
    case FontRole::title2:
        return {17, QFont::Normal};
    case FontRole::title3:
        return {15, QFont::Normal};
    case FontRole::headline:
        return {13, QFont::DemiBold};
    case FontRole::body:
    case FontRole::monospacedDigits:
        return {13, QFont::Normal};
    case FontRole::callout:
        return {12, QFont::Normal};
    case FontRole::subheadline:
        return {11, QFont::Normal};
    case FontRole::footnote:
    case FontRole::caption:
    case FontRole::caption2:
        return {10, QFont::Normal};
    }
    // Reached only by a value that is no enumerator, such as one cast from an integer; it gets the
    // body metrics. Leaving out a default label lets compilers warn when a new role has no case.
    return {13, QFont::Normal};
}

QFont fontOfFamily(const QString& family, FontRole role)
{
    const RoleMetrics m = metrics(role);
    QFont result(family);
    result.setPixelSize(m.pixelSize);
    result.setWeight(m.weight);
    return result;
}

} // namespace

QFont font(FontRole role)
{
    // DejaVu Sans draws every digit at one width already, so monospaced digits need no
    // other family.
    return fontOfFamily(fontconfigFamily("SF Pro"), role);
}

QFont font(FontRole role, QFont::Weight weight)
{
    QFont weighted = font(role);
    weighted.setWeight(weight);
    return weighted;
}

QFont monospacedFont(FontRole role)
{
    return fontOfFamily(fontconfigFamily("SF Mono"), role);
}

} // namespace tessaroy::platform
