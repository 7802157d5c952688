/*
 * Resolves a design font name to a font family and builds a QFont from it. A name is split into a
 * normalised key and a lower-case style; fontconfigFamily looks the key up in a fixed table, while
 * fontNamed takes its family from there and reads weight and slant out of the style. Nothing is
 * kept between calls.
 */
#include "Platform/Ui/FontFamilyMap.h"

#include <array>
#include <cctype>

namespace tessaroy::platform {

namespace {

constexpr auto sans = "DejaVu Sans";
constexpr auto mono = "DejaVu Sans Mono";

struct FamilyMapping {
    std::string_view designName; // without spaces, lower case
    const char* family;
};

// Liberation where it matches the original's metrics, DejaVu elsewhere.
constexpr std::array families = {
    FamilyMapping {"sfpro", sans},
    FamilyMapping {"sfprotext", sans},
    FamilyMapping {"sfprodisplay", sans},
    FamilyMapping {"sfprorounded", sans},
    FamilyMapping {"sfcompact", sans},
    FamilyMapping {".applesystemuifont", sans},
    FamilyMapping {"system", sans},
    FamilyMapping {"lucidagrande", sans},
    FamilyMapping {"avenir", sans},
    FamilyMapping {"avenirnext", sans},
    FamilyMapping {"futura", sans},
    FamilyMapping {"gillsans", sans},
    FamilyMapping {"helvetica", "Liberation Sans"},
    FamilyMapping {"helveticaneue", "Liberation Sans"},
    FamilyMapping {"arial", "Liberation Sans"},
    FamilyMapping {"sfmono", mono},
    FamilyMapping {"menlo", mono},
    FamilyMapping {"monaco", mono},
    FamilyMapping {"courier", "Liberation Mono"},
    FamilyMapping {"couriernew", "Liberation Mono"},
    FamilyMapping {"newyork", "DejaVu Serif"},
    FamilyMapping {"georgia", "DejaVu Serif"},
    FamilyMapping {"times", "Liberation Serif"},
    FamilyMapping {"timesnewroman", "Liberation Serif"},
    FamilyMapping {"applecoloremoji", "Noto Color Emoji"},
};

struct SplitName {
    std::string key;
    std::string style; // the PostScript suffix, lower case
};

// Splits at the first hyphen: "Helvetica Neue-Bold" gives the key "helveticaneue" and the style
// "bold". Spaces are dropped from the key only, and a name without a hyphen leaves the style
// empty.
SplitName split(std::string_view name)
{
    SplitName result;
    const auto dash = name.find('-');
    // The cast to unsigned char matters because tolower is undefined for negative values other
    // than EOF.
    for (char c : name.substr(0, dash))
        if (c != ' ')
            result.key += char(std::tolower(static_cast<unsigned char>(c)));
    if (dash != std::string_view::npos)
        for (char c : name.substr(dash + 1))
            result.style += char(std::tolower(static_cast<unsigned char>(c)));
    return result;
}

} // namespace

QString fontconfigFamily(std::string_view designFontName)
{
    const std::string key = split(designFontName).key;
    // Whole keys are compared, not prefixes, so "sfpro" and "sfprodisplay" each need a row.
    for (const auto& mapping : families)
        if (mapping.designName == key)
            return QString::fromLatin1(mapping.family);
    return QString::fromLatin1(sans);
}

QFont fontNamed(std::string_view designFontName, int pixelSize)
{
    const std::string style = split(designFontName).style;
    QFont result(fontconfigFamily(designFontName));
    result.setPixelSize(pixelSize);
    // "semibold" also contains "bold", so the two are told apart inside this branch. A style with
    // none of these words keeps the default weight of QFont.
    if (style.find("bold") != std::string::npos)
        result.setWeight(style.find("semi") != std::string::npos ? QFont::DemiBold : QFont::Bold);
    else if (style.find("medium") != std::string::npos)
        result.setWeight(QFont::Medium);
    else if (style.find("light") != std::string::npos)
        result.setWeight(QFont::Light);
    result.setItalic(style.find("italic") != std::string::npos);
    return result;
}

} // namespace tessaroy::platform
