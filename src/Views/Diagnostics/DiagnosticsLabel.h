// The text lines of the camera diagnostic views: a word-wrapped label in one of their few styles.
// Main thread only.
#pragma once

#include <QString>

class QLabel;

namespace tessaroy::views {

namespace diagnosticsStyle {
inline constexpr const char* title = "font-size: 20pt; font-weight: bold;";
inline constexpr const char* headline = "font-size: 12pt; font-weight: bold;";
inline constexpr const char* secondary = "color: gray;";
inline constexpr const char* caption = "font-size: 9pt; color: gray;";
} // namespace diagnosticsStyle

QLabel* diagnosticsLabel(const QString& text, const QString& styleSheet = {});
// "color: <colour>;"
QString diagnosticsColourStyle(const QString& colour);

} // namespace tessaroy::views
