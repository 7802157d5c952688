#include "Views/OutputMapping/OutputStatusIndicator.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tessaroy::views {

OutputStatusIndicator::OutputStatusIndicator(const QString& symbol, const QString& label, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("outputStatusIndicator") + label);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    symbol_ = new QLabel(symbol);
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
    const QString style = isActive ? QStringLiteral("color: #30d158;") : QStringLiteral("color: gray;");
    symbol_->setStyleSheet(style);
    label_->setStyleSheet(style);
    setToolTip(note);
    setAccessibleName(label_->text() + (isActive ? tr(": active") : tr(": inactive")));
    setAccessibleDescription(note);
}

} // namespace tessaroy::views
