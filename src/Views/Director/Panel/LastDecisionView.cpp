#include "Views/Director/Panel/LastDecisionView.h"

#include "Platform/Ui/SymbolIcon.h"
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

QLabel* sourceChip(const QString& name, QColor fill, const QString& objectName)
{
    QLabel* chip = panel::elidedText(name, platform::FontRole::body);
    chip->setObjectName(objectName);
    chip->setStyleSheet(QStringLiteral("QLabel { background: %1; border-radius: 4px; padding: 4px 8px; }")
                            .arg(panel::cssColour(TahoeDesign::withOpacity(fill, 0.2))));
    // As wide as the name and its padding when there is room, narrower and cut when there is not.
    chip->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    chip->setMaximumWidth(chip->fontMetrics().horizontalAdvance(name) + 2 * 8 + 2);
    return chip;
}

} // namespace

LastDecisionView::LastDecisionView(
    const director::DirectorDecision& decision, const DirectorSourceNames& names, QWidget* parent)
    : QFrame(parent)
{
    QVBoxLayout* column
        = panel::titledCardColumn(*this, QStringLiteral("lastDecisionView"), tr("Last Decision"));
    auto* sources = new QHBoxLayout;
    if (decision.fromSourceID)
        sources->addWidget(sourceChip(
            names.nameOf(*decision.fromSourceID), panel::secondaryColour(), QStringLiteral("fromSource")));
    auto* arrow = new QLabel;
    arrow->setPixmap(platform::SymbolIcon::icon("arrow.right").pixmap(14, 14));
    sources->addWidget(arrow);
    sources->addWidget(
        sourceChip(names.nameOf(decision.toSourceID), panel::accentColour(), QStringLiteral("toSource")));
    sources->addStretch();
    column->addLayout(sources);
    auto* detail = new QHBoxLayout;
    auto* reason = panel::text(
        decisionReasonText(decision.reason), platform::FontRole::caption, panel::secondaryColour());
    reason->setObjectName(QStringLiteral("decisionReason"));
    detail->addWidget(reason);
    detail->addStretch();
    auto* confidence = panel::text(truncatedPercentText(decision.confidence), platform::FontRole::caption,
        TahoeDesign::SystemColors::green);
    confidence->setObjectName(QStringLiteral("decisionConfidence"));
    detail->addWidget(confidence);
    column->addLayout(detail);
}

} // namespace tessaroy::views
