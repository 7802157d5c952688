/*
 * Stacks a heading over a framed box and keeps the box's layout, to which the owner adds controls
 * through content().
 */
#include "Views/Director/Panel/SettingsSection.h"

#include "Views/Director/Panel/PanelStyle.h"
#include "Views/Style/TahoeDesign.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

namespace tessaroy::views {

SettingsSection::SettingsSection(const QString& title, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("settingsSection"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(panel::text(title, platform::FontRole::subheadline, {}, QFont::DemiBold));
    auto* box = new QFrame;
    // Named before setCardLook, which would otherwise name the box itself and tie the style to
    // that name.
    box->setObjectName(QStringLiteral("settingsBox"));
    panel::setCardLook(*box, TahoeDesign::withOpacity(panel::secondaryColour(), 0.05), 8);
    content_ = new QVBoxLayout(box);
    content_->setSpacing(8);
    column->addWidget(box);
}

} // namespace tessaroy::views
