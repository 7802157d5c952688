// One row of the add menu's category column: the category's symbol and text, black on white while
// selected, white on a faint white fill under the pointer. A click runs its action. Main thread only.
#pragma once

#include "Views/VirtualProduction/StudioTools/SelectableButton.h"

namespace tessaroy::views {

class AddMenuCategoryButton final : public SelectableButton {
    Q_OBJECT
public:
    AddMenuCategoryButton(const QString& text, QString icon, std::function<void()> action, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_icon;
};

} // namespace tessaroy::views
