// The studio workspace's command palette: a search header over the sections "Recent", "Studio
// Actions", "Tools" and "Scene Management", whose rows add an LED wall or a camera, load a
// ready-made studio, switch the studio tool or empty the stage. A search text is quoted above the
// rows whose title or subtitle holds it, the first of them highlighted; Return in the field runs that
// row, and nothing without a search or a match. "Clear Scene" asks before it empties the stage,
// counting what goes and what stays locked, and takes only what it counted. The host owns the search
// text and the tool, shows the palette and hides it. Main thread only; the manager and both values
// outlive it.
#pragma once

#include "Views/StudioEditing/StudioToolType.h"

#include "Platform/Observe/Published.h"
#include "Platform/Observe/SubscriptionBag.h"

#include <QFrame>
#include <QKeySequence>
#include <QPointer>
#include <QUuid>

#include <functional>

#include <optional>
#include <set>
#include <utility>
#include <vector>

class QLabel;
class QLineEdit;
class QScrollArea;
class QToolButton;

namespace tessaroy::studio {
class VirtualStudioManager;
}

namespace tessaroy::views {

class CommandItem;
class CommandSection;

class CommandPaletteView final : public QFrame {
    Q_OBJECT
public:
    // `loadTemplate`: the host's, by the template's name.
    using LoadTemplate = std::function<void(const QString& templateName)>;

    // `selection`: the host's, which tells a refusal of "Clear Scene".
    CommandPaletteView(studio::VirtualStudioManager& studioManager, platform::Published<QString>& searchText,
        platform::Published<StudioToolType>& selectedTool,
        const platform::Published<std::set<QUuid>>& selection, LoadTemplate loadTemplate,
        QWidget* parent = nullptr);
    ~CommandPaletteView() override;

    QList<CommandSection*> sections() const { return m_sections; }
    QList<CommandItem*> items() const;
    QLineEdit* searchField() const { return m_search; }
    int selectedIndex() const { return m_selectedIndex.get(); }
    std::optional<int> hoveredIndex() const { return m_hoveredIndex.get(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* makeSearchHeader();
    QWidget* makeCommandResults();
    CommandItem* makeItem(const QString& icon, const QString& title, const QString& subtitle,
        const QKeySequence& keys, int index, std::function<void()> action, bool isDestructive = false);
    void showSearchText(const QString& text);
    void showSelectedRow();
    // The shown row whose modifier key `event` presses, if any.
    CommandItem* rowForKey(const QEvent* event) const;

    void addLEDWall();
    void addCamera();
    void loadTemplate(const QString& name);
    void clearScene();
    static QString clearSceneQuestionText(std::size_t removed, std::size_t locked);
    void executeSelectedCommand();

    studio::VirtualStudioManager& m_studioManager;
    platform::Published<QString>& m_searchText;
    platform::Published<StudioToolType>& m_selectedTool;
    const platform::Published<std::set<QUuid>>& m_selection;
    LoadTemplate m_loadTemplate;
    platform::Published<int> m_selectedIndex {0};
    platform::Published<std::optional<int>> m_hoveredIndex {std::optional<int>()};
    QLineEdit* m_search = nullptr;
    QScrollArea* m_results = nullptr;
    QToolButton* m_clear = nullptr;
    QLabel* m_filteredResults = nullptr;
    QList<CommandSection*> m_sections;
    std::vector<std::pair<QKeyCombination, QPointer<CommandItem>>> m_rowKeys;
    platform::SubscriptionBag m_subscriptions;
};

} // namespace tessaroy::views
