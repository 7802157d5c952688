// One square button of the studio's tool column: a symbol on a 44-point square, black on white
// while selected, white on a faint white fill under the pointer, faintly outlined otherwise; its
// help text shows when the pointer rests on it. A click (or an assistive tool's press) runs its
// action once. The column decides what is selected. Main thread only.
#pragma once

#include "Views/VirtualProduction/StudioTools/SelectableButton.h"

namespace tessaroy::views {

class ToolbarButton final : public SelectableButton {
    Q_OBJECT
public:
    static constexpr int side = 44;

    ToolbarButton(QString icon, const QString& tooltip, const QString& accessibleName, std::function<void()> action,
        QWidget* parent = nullptr);

    void setIcon(const QString& icon);
    QString icon() const { return m_icon; }
    QSize sizeHint() const override { return {side, side}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_icon;
};

} // namespace tessaroy::views
