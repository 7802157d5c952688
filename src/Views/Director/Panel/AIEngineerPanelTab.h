// The four tabs of the director panel, in the order of its tab row; each tab's title is its raw
// value. Free functions; any thread.
#pragma once

#include <QString>

#include <array>
#include <optional>

namespace tessaroy::views {

enum class AIEngineerPanelTab { overview, cameras, subjects, settings };

inline constexpr std::array allAIEngineerPanelTabs {AIEngineerPanelTab::overview, AIEngineerPanelTab::cameras,
    AIEngineerPanelTab::subjects, AIEngineerPanelTab::settings};

// "Overview", "Cameras", "Subjects", "Settings".
QString rawValue(AIEngineerPanelTab tab);
// Exactly one of the four titles, whole and in its case; none for any other text.
std::optional<AIEngineerPanelTab> aiEngineerPanelTab(const QString& rawValue);

} // namespace tessaroy::views
