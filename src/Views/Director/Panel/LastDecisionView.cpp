#include "Views/Director/Panel/LastDecisionView.h"

#include "Platform/Ui/SymbolIcon.h"
#include "Views/Director/DirectorPercent.h"
#include "Views/Director/Panel/PanelStyle.h"
#include "Views/Style/TahoeDesign.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tessaroy::views {

namespace {

QLabel* sourceChip(const QString& sourceID, QColor fill, const QString& objectName)
{
    auto* chip = new QLabel(sourceID);
    chip->setObjectName(objectName);
    chip->setTextFormat(Qt::PlainText);
    chip->setStyleSheet(QStringLiteral("QLabel { background: %1; border-radius: 4px; padding: 4px 8px; }")
                            .arg(panel::cssColour(TahoeDesign::withOpacity(fill, 0.2))));
    return chip;
}

} // namespace

LastDecisionView::LastDecisionView(const director::DirectorDecision& decision, QWidget* parent)
    : QFrame(parent)
{
    QVBoxLayout* column = panel::titledCardColumn(*this, QStringLiteral("lastDecisionView"), tr("Last Decision"));
    auto* sources = new QHBoxLayout;
    if (decision.fromSourceID)
        sources->addWidget(sourceChip(*decision.fromSourceID, panel::secondaryColour(), QStringLiteral("fromSource")));
    auto* arrow = new QLabel;
    arrow->setPixmap(platform::SymbolIcon::icon("arrow.right").pixmap(14, 14));
    sources->addWidget(arrow);
    sources->addWidget(sourceChip(decision.toSourceID, panel::accentColour(), QStringLiteral("toSource")));
    sources->addStretch();
    column->addLayout(sources);
    auto* detail = new QHBoxLayout;
    auto* reason = panel::text(director::rawValue(decision.reason), platform::FontRole::caption, panel::secondaryColour());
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
