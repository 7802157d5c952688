// The studio templates a production can be set up from. A plain value; its raw value is also its id.
#pragma once

#include <QString>

#include <array>
#include <optional>

namespace tessaroy::production {

enum class StudioTemplate { news, talkShow, podcast, concert, productDemo, gaming, custom };
inline constexpr std::array allStudioTemplates {StudioTemplate::news, StudioTemplate::talkShow, StudioTemplate::podcast,
    StudioTemplate::concert, StudioTemplate::productDemo, StudioTemplate::gaming, StudioTemplate::custom};

QString studioTemplateRawValue(StudioTemplate studioTemplate);
QString studioTemplateDisplayName(StudioTemplate studioTemplate);
// Exactly one of the raw values, case included.
std::optional<StudioTemplate> studioTemplateWithRawValue(const QString& rawValue);

} // namespace tessaroy::production
