/*
 * Gives each tab its title and finds a tab by comparing the text with rawValue() itself, so the
 * two directions agree; a tab absent from allAIEngineerPanelTabs would not be found.
 */
#include "Views/Director/Panel/AIEngineerPanelTab.h"

namespace tessaroy::views {

QString rawValue(AIEngineerPanelTab tab)
{
    switch (tab) {
    case AIEngineerPanelTab::overview:
        return QStringLiteral("Overview");
    case AIEngineerPanelTab::cameras:
        return QStringLiteral("Cameras");
    case AIEngineerPanelTab::subjects:
        return QStringLiteral("Subjects");
    case AIEngineerPanelTab::settings:
        return QStringLiteral("Settings");
    }
    // Reached only by a value outside the enumerators.
    return {};
}

std::optional<AIEngineerPanelTab> aiEngineerPanelTab(const QString& text)
{
    for (AIEngineerPanelTab tab : allAIEngineerPanelTabs) {
        if (rawValue(tab) == text)
            return tab;
    }
    return std::nullopt;
}

} // namespace tessaroy::views
