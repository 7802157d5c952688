/*
 * Shows a summary of a set of ids fixed at construction and deletes the matching studio objects on
 * request. The constructor builds the labels and the button once; the button's click leads to
 * deleteAll, which looks the ids up again in the manager's current object list. Nothing here
 * follows the selection or the stage.
 */
#include "Views/StudioEditing/TransformPropertiesView.h"

#include "Views/StudioEditing/StudioEditingStyle.h"

#include "Platform/Ui/FontRole.h"
#include "Studio/VirtualStudioManager.h"
#include "Views/Style/TahoeDesign.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tessaroy::views {

TransformPropertiesView::TransformPropertiesView(std::set<QUuid> selectedObjects,
    studio::VirtualStudioManager& studioManager, const platform::Published<std::set<QUuid>>& askedOn,
    QWidget* parent)
    : QWidget(parent)
    , m_selectedObjects(std::move(selectedObjects))
    , m_studioManager(studioManager)
    , m_askedOn(askedOn)
{
    setObjectName(QStringLiteral("transformPropertiesView"));
    auto* column = new QVBoxLayout(this);
    column->setSpacing(12);
    auto* title = new QLabel(tr("Multi-Selection"));
    title->setFont(platform::font(platform::FontRole::subheadline));
    StudioEditingStyle::setTextColor(title, StudioEditingStyle::secondaryTextColor(title));
    column->addWidget(title);
    // The count is that of the ids passed in, taken once, so it also includes ids that match no
    // studio object and stays as it is after a deletion.
    auto* count = new QLabel(QString::number(m_selectedObjects.size()) + tr(" objects selected"));
    count->setObjectName(QStringLiteral("selectionCount"));
    count->setFont(platform::font(platform::FontRole::caption));
    StudioEditingStyle::setTextColor(count, StudioEditingStyle::secondaryTextColor(count));
    column->addWidget(count);
    auto* remove = new QPushButton(tr("Delete All"));
    remove->setObjectName(QStringLiteral("deleteAll"));
    StudioEditingStyle::setTextColor(remove, TahoeDesign::SystemColors::red);
    connect(remove, &QPushButton::clicked, this, &TransformPropertiesView::deleteAll);
    column->addWidget(remove, 0, Qt::AlignLeft);
    column->addStretch();
}

void TransformPropertiesView::deleteAll()
{
    // Gathered before anything is deleted, so the list being walked does not change under the
    // loop.
    std::vector<std::shared_ptr<studio::StudioObject>> chosen;
    for (const auto& object : m_studioManager.studioObjects.get())
        if (m_selectedObjects.contains(object->id))
            chosen.push_back(object);
    m_studioManager.deleteUnlockedObjects(chosen, &m_askedOn);
}

} // namespace tessaroy::views
