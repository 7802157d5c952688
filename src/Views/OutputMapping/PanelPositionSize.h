// The panel's position and size section: the picture's box in canvas pixels as four fields in the
// user's number format, the aspect lock and four size presets that resize about the box's centre.
// Every entry goes through the manager, which clamps and snaps; an entry that is no number changes
// nothing. Keeps nothing; the manager must outlive it. Main thread only.
#pragma once

#include "Output/OutputMappingManager.h"
#include "Views/Monitor/CoalescedRefresh.h"

#include "Platform/Observe/SubscriptionBag.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace tessaroy::views {

class PanelPositionSize final : public QWidget {
    Q_OBJECT
public:
    explicit PanelPositionSize(output::OutputMappingManager& mappingManager, QWidget* parent = nullptr);

    QLineEdit* xField() const { return x_; }
    QLineEdit* yField() const { return y_; }
    QLineEdit* widthField() const { return width_; }
    QLineEdit* heightField() const { return height_; }
    // Why the last typed X or Y is not the one in force; hidden while there is nothing to say.
    QLabel* positionNote() const { return positionNote_; }
    QToolButton* aspectLock() const { return lock_; }
    QList<QPushButton*> sizePresets() const { return sizePresets_; }

private:
    QLineEdit* makeField(const QString& title, void (PanelPositionSize::*commit)(double));
    void commitX(double pixels);
    void commitY(double pixels);
    void commitWidth(double pixels);
    void commitHeight(double pixels);
    void commitSide(Qt::Orientation side, double pixels);
    void refresh();

    output::OutputMappingManager& mappingManager_;
    QLineEdit* x_ = nullptr;
    QLineEdit* y_ = nullptr;
    QLineEdit* width_ = nullptr;
    QLineEdit* height_ = nullptr;
    QLabel* positionNote_ = nullptr;
    QToolButton* lock_ = nullptr;
    QList<QPushButton*> sizePresets_;
    CoalescedRefresh refreshSoon_ {this, [this] { refresh(); }};
    platform::SubscriptionBag subscriptions_;
};

} // namespace tessaroy::views
