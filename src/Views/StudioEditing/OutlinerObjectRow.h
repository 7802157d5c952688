// One studio object in the object outliner: an eye that hides or shows the object, the symbol of
// its kind and its name, which a click adds to or removes from the outliner's selection and a
// double click renames in place (Return commits, Escape cancels). Its menu renames, posts
// duplicate, focus, hide-others and delete requests. The eye and name follow the object. Main
// thread only; the object outlives the row.
#pragma once

#include "Platform/Observe/SubscriptionBag.h"

#include "Views/StudioEditing/OutlinerRow.h"

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace tessaroy::studio {
class StudioObject;
}

namespace tessaroy::views {

class OutlinerObjectRow final : public OutlinerRow {
    Q_OBJECT
public:
    OutlinerObjectRow(std::shared_ptr<studio::StudioObject> object, bool isSelected,
        std::function<void()> onSelect, QWidget* parent = nullptr);

    QUuid id() const override;
    void setSelected(bool selected) override;
    bool isRenaming() const;
    void startRenaming();
    void duplicateObject();
    void deleteObject();
    const std::shared_ptr<studio::StudioObject>& object() const { return m_object; }

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void commitRename();
    void cancelRename();
    void refresh();

    std::shared_ptr<studio::StudioObject> m_object;
    bool m_selected;
    std::function<void()> m_onSelect;
    QToolButton* m_eye;
    QPushButton* m_name;
    QLineEdit* m_nameField;
    platform::SubscriptionBag m_subscriptions;
};

} // namespace tessaroy::views
