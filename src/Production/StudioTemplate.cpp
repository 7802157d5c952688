/*
 * Translates templates to text and back through one constant table, so both directions always
 * agree. The two name functions look up a row by enum value, and the parser walks the same rows
 * comparing raw values.
 */
#include "Production/StudioTemplate.h"

namespace tessaroy::production {

namespace {

struct StudioTemplateNames {
    StudioTemplate value;
    const char* rawValue;
    const char* displayName;
};

// A new enumerator needs its row here, placed before custom, because the lookup below falls back
// to the last row.
constexpr StudioTemplateNames studioTemplateNames[] {{StudioTemplate::news, "news", "News Studio"},
    {StudioTemplate::talkShow, "talkShow", "Talk Show"}, {StudioTemplate::podcast, "podcast", "Podcast Studio"},
    {StudioTemplate::concert, "concert", "Concert"}, {StudioTemplate::productDemo, "productDemo", "Product Demo"},
    {StudioTemplate::gaming, "gaming", "Gaming Setup"}, {StudioTemplate::custom, "custom", "Custom"}};

const StudioTemplateNames& namesOf(StudioTemplate studioTemplate)
{
    for (const auto& names : studioTemplateNames) {
        if (names.value == studioTemplate)
            return names;
    }
    return studioTemplateNames[std::size(studioTemplateNames) - 1];
}

} // namespace

QString studioTemplateRawValue(StudioTemplate studioTemplate) { return QString::fromLatin1(namesOf(studioTemplate).rawValue); }

QString studioTemplateDisplayName(StudioTemplate studioTemplate) { return QString::fromLatin1(namesOf(studioTemplate).displayName); }

std::optional<StudioTemplate> studioTemplateWithRawValue(const QString& rawValue)
{
    for (const auto& names : studioTemplateNames) {
        // The comparison is exact: "talkShow" gives a template, while "talkshow" and an empty
        // string fall through to nullopt.
        if (rawValue == QLatin1String(names.rawValue))
            return names.value;
    }
    return std::nullopt;
}

} // namespace tessaroy::production
