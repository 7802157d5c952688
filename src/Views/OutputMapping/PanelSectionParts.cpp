#include "Views/OutputMapping/PanelSectionParts.h"

#include <QLabel>
#include <QPushButton>

namespace tessaroy::views {

QLabel* panelSectionTitle(const QString& text)
{
    auto* title = new QLabel(text);
    title->setAccessibleName(text);
    QFont font = title->font();
    font.setWeight(QFont::Medium);
    title->setFont(font);
    return title;
}

QLabel* panelCaption(const QString& objectName)
{
    auto* caption = new QLabel;
    caption->setObjectName(objectName);
    QFont font = caption->font();
    font.setPointSize(std::max(6, font.pointSize() - 1));
    caption->setFont(font);
    caption->setStyleSheet(QStringLiteral("color: palette(mid);"));
    return caption;
}

void setPanelText(QLabel* label, const QString& text)
{
    label->setText(text);
    label->setAccessibleName(text);
}

QPushButton* panelButton(const QString& text, const QString& objectName)
{
    auto* button = new QPushButton(text);
    button->setObjectName(objectName);
    button->setAccessibleName(text);
    return button;
}

} // namespace tessaroy::views
