#include "Views/OutputMapping/OutputStatusIndicator.h"

#include "Views/OutputMapping/PanelSectionParts.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tessaroy::views {

OutputStatusIndicator::OutputStatusIndicator(const char* symbolName, const QString& label, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("outputStatusIndicator") + label);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    symbol_ = panelSymbol(symbolName, 18);
    label_ = new QLabel(label);
    QFont small = label_->font();
    small.setPointSize(std::max(6, small.pointSize() - 2));
    label_->setFont(small);
    column->addWidget(symbol_, 0, Qt::AlignHCenter);
    column->addWidget(label_, 0, Qt::AlignHCenter);
    showStatus(false);
}

void OutputStatusIndicator::showStatus(bool isActive, const QString& note)
{
    active_ = isActive;
    symbol_->setEnabled(isActive);
    label_->setStyleSheet(colorStyle(
        isActive ? readableTextColor(QColor(0x30, 0xd1, 0x58), palette()) : secondaryTextColor(palette())));
    setToolTip(note);
    setAccessibleName(label_->text() + (isActive ? tr(": active") : tr(": inactive")));
    setAccessibleDescription(note);
}

} // namespace tessaroy::views
