// The object inspector: the running transform's mode and axis (with a controller), the object's
// kind, name (renamed in place: Return commits, Escape cancels) and short id, its position,
// rotation in degrees and scale as fields that write straight to the object (and so its node), its
// visibility and selection, and the object's own values of its kind behind "Advanced Properties". Fields read
// and show numbers in the user's locale; an entry that is refused keeps the previous value and
// says why. A locked object's transform fields are read-only, with the reason shown. It follows
// every change of the object and of the controller. Main thread only; the object and the
// controller outlive it.
#pragma once

#include "Studio/StudioObject.h"
#include "Views/StudioEditing/TransformEntry.h"

#include "Platform/Observe/SubscriptionBag.h"

#include <QWidget>

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace tessaroy::studio {
class TransformController;
}

namespace tessaroy::views {

class ObjectPropertiesView final : public QWidget {
    Q_OBJECT
public:
    explicit ObjectPropertiesView(std::shared_ptr<studio::StudioObject> object,
        studio::TransformController* transformController = nullptr, QWidget* parent = nullptr);
    ~ObjectPropertiesView() override;

    const std::shared_ptr<studio::StudioObject>& object() const { return m_object; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct TransformField {
        TransformGroup group;
        int component;
        QLineEdit* edit;
    };

    QWidget* makeTransformModeIndicator();
    QWidget* makeObjectHeader();
    QWidget* makeTransformSection();
    QWidget* makeVisibilitySection();
    QWidget* makeTypeSpecificProperties();
    void refreshTypeSpecificProperties();
    QWidget* makeAdvancedToggle();
    void commitField(const TransformField& field);
    QString shownText(const TransformField& field) const;
    void startNameEdit();
    void commitNameChange();
    void cancelNameEdit();
    void setShowingAdvanced(bool showing);
    void refresh();
    void refreshTransformModeIndicator();

    std::shared_ptr<studio::StudioObject> m_object;
    studio::TransformController* m_controller;
    bool m_showingAdvanced = false;
    QWidget* m_readout = nullptr;
    QLabel* m_readoutMode = nullptr;
    QLabel* m_readoutAxis = nullptr;
    QStackedWidget* m_name = nullptr;
    QPushButton* m_nameButton = nullptr;
    QLineEdit* m_nameEdit = nullptr;
    std::vector<TransformField> m_fields;
    QLabel* m_entryProblem = nullptr;
    QLabel* m_lockedNote = nullptr;
    QCheckBox* m_visible = nullptr;
    QLabel* m_selectedSymbol = nullptr;
    QLabel* m_selectedText = nullptr;
    QWidget* m_advancedDivider = nullptr;
    QWidget* m_typeSpecific = nullptr;
    QPushButton* m_advancedToggle = nullptr;
    QLabel* m_advancedChevron = nullptr;
    QLabel* m_advancedHide = nullptr;
    platform::SubscriptionBag m_subscriptions;
};

} // namespace tessaroy::views
