// One collapsible group of the scene outliner: a header with the number of entries and, while
// open, one row per entry in the order given. A row's click toggles its id in the outliner's
// selection, which every section of a host shares; nothing else changes the selection. The host
// gives the section its objects anew when the stage's list changes. Main thread only; the
// selection outlives the section.
#pragma once

#include "Platform/Observe/Published.h"
#include "Platform/Observe/SubscriptionBag.h"

#include <QUuid>
#include <QWidget>

#include <functional>
#include <memory>
#include <set>
#include <vector>

class QVBoxLayout;

namespace tessaroy::studio {
class StudioObject;
}

namespace tessaroy::views {

class OutlinerRow;
class OutlinerSectionHeader;

class OutlinerSection : public QWidget {
    Q_OBJECT
public:
    using Selection = platform::Published<std::set<QUuid>>;

    OutlinerSection(
        const QString& title, const char* icon, Selection& selectedObjects, QWidget* parent = nullptr);

    void setObjects(const std::vector<std::shared_ptr<studio::StudioObject>>& objects);
    bool isExpanded() const { return m_expanded; }
    QList<OutlinerRow*> rows() const { return m_rows; }

    // Removes `id` from `selection` when it is there, inserts it otherwise.
    static void toggle(Selection& selection, const QUuid& id);

protected:
    using RowMaker = std::function<OutlinerRow*(bool isSelected, std::function<void()> onSelect)>;
    struct Entry {
        QUuid id;
        RowMaker makeRow;
    };
    void setEntries(std::vector<Entry> entries);

private:
    void rebuildRows();

    Selection& m_selection;
    std::vector<Entry> m_entries;
    bool m_expanded = true;
    OutlinerSectionHeader* m_header;
    QVBoxLayout* m_listLayout;
    QList<OutlinerRow*> m_rows;
    platform::SubscriptionBag m_subscriptions;
};

} // namespace tessaroy::views
