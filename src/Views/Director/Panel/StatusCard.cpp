/*
 * Lays out a symbol and caption above a single value label, where only the value can change after
 * construction, through setValue.
 */
#include "Views/Director/Panel/StatusCard.h"

#include "Views/Controls/ElidedLabel.h"
#include "Views/Director/Panel/PanelStyle.h"
#include "Views/Style/TahoeDesign.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tessaroy::views {

StatusCard::StatusCard(const QString& title, const QString& value, const QString& icon, QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("statusCard"));
    panel::setCardLook(*this, TahoeDesign::withOpacity(panel::secondaryColour(), 0.1), 8);
    auto* column = new QVBoxLayout(this);
    column->setSpacing(4);
    auto* caption = new QHBoxLayout;
    QLabel* symbol = panel::symbol(icon.toStdString(), 12, panel::accentColour());
    // Gives the symbol the title as its name for assistive technology, since an icon carries no
    // text of its own.
    symbol->setAccessibleName(title);
    caption->addWidget(symbol);
    title_ = panel::text(title, platform::FontRole::caption, panel::secondaryColour());
    caption->addWidget(title_);
    caption->addStretch();
    column->addLayout(caption);
    value_ = panel::elidedText(value, platform::FontRole::headline);
    column->addWidget(value_);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

QString StatusCard::title() const
{
    return title_->text();
}

QString StatusCard::value() const
{
    // Returns the whole string rather than the shortened one on screen, so a reader gets back
    // exactly what was set.
    return value_->fullText();
}

void StatusCard::setValue(const QString& value)
{
    value_->setFullText(value);
}

} // namespace tessaroy::views
