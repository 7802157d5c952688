// One tab of the asset drawer: a pill with the category's symbol and text, black on the
// category's colour while selected, white and outlined otherwise. A click runs its action.
// Main thread only.
#pragma once

#include "Views/VirtualProduction/StudioTools/SelectableButton.h"

namespace tessaroy::views {

class CategoryTab final : public SelectableButton {
    Q_OBJECT
public:
    CategoryTab(const QString& text, QString icon, QColor color, std::function<void()> action, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_icon;
    QColor m_color;
};

} // namespace tessaroy::views
