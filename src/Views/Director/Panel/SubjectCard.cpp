/*
 * Lays out one subject's labels, badge and button once, then leaves all changing content to
 * setValues. The constructor ends with the same setValues call that later updates use, so a new
 * card and an updated one cannot differ. A click only runs the callback given at construction; the
 * card's look changes when setValues is next called with a new flag.
 */
#include "Views/Director/Panel/SubjectCard.h"

#include "Views/Controls/ElidedLabel.h"
#include "Views/Director/DirectorPercent.h"
#include "Views/Director/Panel/PanelStyle.h"
#include "Views/Style/TahoeDesign.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tessaroy::views {

SubjectCard::SubjectCard(director::Subject subject, bool isPrimary, QString sourceName,
    std::function<void()> onSetPrimary, QWidget* parent)
    : QFrame(parent)
{
    using platform::FontRole;
    setObjectName(QStringLiteral("subjectCard"));
    auto* row = new QHBoxLayout(this);
    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    auto* header = new QHBoxLayout;
    label_ = panel::text(QString(), FontRole::body, {}, QFont::Medium);
    label_->setObjectName(QStringLiteral("subjectLabel"));
    header->addWidget(label_);
    badge_ = panel::badge(tr("PRIMARY"), FontRole::caption2, panel::accentColour(), 4, 2);
    badge_->setObjectName(QStringLiteral("primaryBadge"));
    header->addWidget(badge_);
    header->addStretch();
    column->addLayout(header);
    source_ = panel::elidedText(QString(), FontRole::caption, panel::secondaryColour());
    source_->setObjectName(QStringLiteral("subjectSource"));
    column->addWidget(source_);
    // The name may be long: the column takes the room the button leaves, no more.
    confidence_ = panel::text(QString(), FontRole::caption, panel::secondaryColour());
    confidence_->setObjectName(QStringLiteral("subjectConfidence"));
    column->addWidget(confidence_);
    row->addLayout(column, 1);
    setPrimary_ = new QPushButton(tr("Set Primary"));
    row->addWidget(setPrimary_);
    // The callback is moved into the connection and lives as long as the button does. It must hold
    // a callable, since calling an empty std::function throws.
    connect(setPrimary_, &QPushButton::clicked, this, [run = std::move(onSetPrimary)] { run(); });
    // Has to come last: setValues uses every label and the button, and by now the layouts have
    // made them children of the card. Showing a widget that has no parent would open it as a
    // separate window.
    setValues(subject, isPrimary, sourceName);
}

void SubjectCard::setValues(const director::Subject& subject, bool isPrimary, const QString& sourceName)
{
    isPrimary_ = isPrimary;
    label_->setText(subject.label);
    badge_->setVisible(isPrimary);
    source_->setFullText(tr("Source: %1").arg(sourceName));
    confidence_->setText(tr("Confidence: %1").arg(roundedPercentText(subject.confidence)));
    // The badge and the button are never both wanted: a primary card has the badge, any other card
    // the button.
    setPrimary_->setVisible(!isPrimary);
    panel::setCardLook(*this,
        isPrimary ? TahoeDesign::withOpacity(panel::accentColour(), 0.1)
                  : TahoeDesign::withOpacity(panel::secondaryColour(), 0.05),
        8);
}

} // namespace tessaroy::views
