// Pieces every section of the output mapping panel is made of: its title, a caption in the
// secondary colour and a labelled button, each with its accessible name.
#pragma once

#include <QString>

class QLabel;
class QPushButton;

namespace tessaroy::views {

QLabel* panelSectionTitle(const QString& text);
QLabel* panelCaption(const QString& objectName);
void setPanelText(QLabel* label, const QString& text);
QPushButton* panelButton(const QString& text, const QString& objectName);

} // namespace tessaroy::views
