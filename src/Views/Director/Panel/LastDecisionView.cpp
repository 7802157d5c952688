/*
 * Shows one decision on a card whose widgets are built once and then rewritten. The constructor
 * lays out two rows, the chips with an arrow between them and the reason opposite the confidence,
 * with every text empty. setDecision fills them, asking the names afresh on each call, so a
 * source's new name appears with the next decision given.
 */
#include "Views/Director/Panel/LastDecisionView.h"

#include "Views/Controls/ElidedLabel.h"
#include "Views/Director/DecisionReasonText.h"
#include "Views/Director/DirectorPercent.h"
#include "Views/Director/DirectorSourceNames.h"
#include "Views/Director/Panel/PanelStyle.h"
#include "Views/Style/TahoeDesign.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tessaroy::views {

namespace {

// The chip starts with no text and gets its name through setChipName. Its expanding policy lets it
// grow only as far as the maximum width set there.
ElidedLabel* sourceChip(QColor fill, const QString& objectName)
{
    ElidedLabel* chip = panel::elidedText(QString(), platform::FontRole::body);
    chip->setObjectName(objectName);
    chip->setStyleSheet(QStringLiteral("QLabel { background: %1; border-radius: 4px; padding: 4px 8px; }")
                            .arg(panel::cssColour(TahoeDesign::withOpacity(fill, 0.2))));
    chip->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return chip;
}

void setChipName(ElidedLabel& chip, const QString& name)
{
    // The maximum is worked out again for each name, or the chip would keep the width of the one
    // before. It adds the 8 of padding on each side and 2 to spare: a name 60 wide gives 60 + 16 +
    // 2 = 78.
    chip.setFullText(name);
    // As wide as the name and its padding when there is room, narrower and cut when there is not.
    chip.setMaximumWidth(chip.fontMetrics().horizontalAdvance(name) + 2 * 8 + 2);
}

} // namespace

LastDecisionView::LastDecisionView(const DirectorSourceNames& names, QWidget* parent)
    : QFrame(parent)
    , names_(names)
    , from_(sourceChip(panel::secondaryColour(), QStringLiteral("fromSource")))
    , to_(sourceChip(panel::accentColour(), QStringLiteral("toSource")))
{
    QVBoxLayout* column
        = panel::titledCardColumn(*this, QStringLiteral("lastDecisionView"), tr("Last Decision"));
    auto* sources = new QHBoxLayout;
    sources->addWidget(from_);
    QLabel* arrow = panel::symbol("arrow.right", 14, panel::accentColour());
    sources->addWidget(arrow);
    sources->addWidget(to_);
    sources->addStretch();
    column->addLayout(sources);
    auto* detail = new QHBoxLayout;
    reason_ = panel::text(QString(), platform::FontRole::caption, panel::secondaryColour());
    reason_->setObjectName(QStringLiteral("decisionReason"));
    detail->addWidget(reason_);
    detail->addStretch();
    confidence_ = panel::text(QString(), platform::FontRole::caption, TahoeDesign::SystemColors::green);
    confidence_->setObjectName(QStringLiteral("decisionConfidence"));
    detail->addWidget(confidence_);
    column->addLayout(detail);
}

void LastDecisionView::setDecision(const director::DirectorDecision& decision)
{
    // No source on program before: no chip for it.
    from_->setVisible(decision.fromSourceID.has_value());
    // Without a source the hidden chip is emptied too, so no earlier name stays in it. The
    // optional is read only when it holds a value.
    setChipName(*from_, decision.fromSourceID ? names_.nameOf(*decision.fromSourceID) : QString());
    setChipName(*to_, names_.nameOf(decision.toSourceID));
    reason_->setText(decisionReasonText(decision.reason));
    confidence_->setText(truncatedPercentText(decision.confidence));
}

} // namespace tessaroy::views
