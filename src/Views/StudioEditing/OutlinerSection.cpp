/*
 * Keeps a list of entries, each an id and a function that makes its row, and turns it into widgets
 * only while the section is open. New entries and header clicks both end in rebuildRows(), which
 * replaces the rows; a change of the shared selection only restyles the rows that exist. Row
 * clicks go through toggle(), and the look follows from the selection's change notice rather than
 * from the click.
 */
#include "Views/StudioEditing/OutlinerSection.h"

#include "Views/StudioEditing/OutlinerObjectRow.h"
#include "Views/StudioEditing/OutlinerSectionHeader.h"

#include "Studio/StudioObject.h"

#include <QVBoxLayout>

namespace tessaroy::views {

void OutlinerSection::toggle(Selection& selection, const QUuid& id)
{
    // Works on a copy and assigns once, so listeners get a finished set: {A, B} with B becomes
    // {A}, with C becomes {A, B, C}.
    std::set<QUuid> ids = selection;
    if (!ids.erase(id))
        ids.insert(id);
    selection = std::move(ids);
}

OutlinerSection::OutlinerSection(
    const QString& title, const char* icon, Selection& selectedObjects, QWidget* parent)
    : QWidget(parent)
    , m_selection(selectedObjects)
{
    setObjectName(QStringLiteral("outlinerSection"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    m_header = new OutlinerSectionHeader(title, icon);
    connect(m_header, &QPushButton::clicked, this, [this] {
        m_expanded = !m_expanded;
        rebuildRows();
    });
    column->addWidget(m_header);
    auto* list = new QWidget;
    m_listLayout = new QVBoxLayout(list);
    m_listLayout->setContentsMargins(16, 0, 0, 0);
    m_listLayout->setSpacing(1);
    column->addWidget(list);
    m_subscriptions += m_selection.didChange.connect(this, [this](const std::set<QUuid>& ids) {
        for (OutlinerRow* row : std::as_const(m_rows))
            row->setSelected(ids.contains(row->id()));
    });
    rebuildRows();
}

void OutlinerSection::setObjects(const std::vector<std::shared_ptr<studio::StudioObject>>& objects)
{
    std::vector<Entry> entries;
    for (const auto& object : objects)
        entries.push_back(
            {object->id, [object](bool isSelected, std::function<void()> onSelect) -> OutlinerRow* {
                 return new OutlinerObjectRow(object, isSelected, std::move(onSelect));
             }});
    setEntries(std::move(entries));
}

void OutlinerSection::setEntries(std::vector<Entry> entries)
{
    m_entries = std::move(entries);
    rebuildRows();
}

void OutlinerSection::rebuildRows()
{
    m_header->show(m_expanded, static_cast<int>(m_entries.size()));
    // Later: a row may be what asked for this (its menu deleting its object).
    for (OutlinerRow* row : std::as_const(m_rows)) {
        // Deletion waits for the event loop, so hiding takes the old row out of the layout's space
        // at once.
        row->hide();
        row->deleteLater();
    }
    // From here a selection change no longer reaches the rows awaiting deletion.
    m_rows.clear();
    if (!m_expanded)
        return;
    for (const Entry& entry : m_entries) {
        // The click closure keeps its own copy of the id, so it does not depend on the entry,
        // which setEntries() may replace.
        const QUuid id = entry.id;
        OutlinerRow* row = entry.makeRow(m_selection->contains(id), [this, id] { toggle(m_selection, id); });
        m_listLayout->addWidget(row);
        m_rows.append(row);
    }
}

} // namespace tessaroy::views
