// The guide to putting the program on an external display: five numbered steps (connect, the live
// display scan with "Refresh Now", the displays the system reports with "Use This Display", what the
// output mapping offers, tips) and a footer that closes it or starts the output on the first external
// display. It keeps nothing and follows the display manager, which must outlive it. Main thread only.
#pragma once

#include "Output/ExternalDisplayManager.h"
#include "Views/Monitor/CoalescedRefresh.h"

#include "Platform/Observe/SubscriptionBag.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace tessaroy::views {

class ExternalDisplaySetupGuide final : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize defaultSize {600, 700};

    explicit ExternalDisplaySetupGuide(output::ExternalDisplayManager& externalDisplayManager, QWidget* parent = nullptr);

    QPushButton* refreshButton() const { return refresh_; }
    QPushButton* closeButton() const { return close_; }
    QPushButton* startButton() const { return start_; }
    QLabel* connectionStatus() const { return status_; }
    QLabel* lastScan() const { return lastScan_; }
    // The step cards shown, by their numbers.
    QStringList shownSteps() const;
    // "Use This Display" of each listed display that offers one, in list order.
    QList<QPushButton*> useDisplayButtons() const { return useButtons_; }
    QList<QWidget*> displayRows() const { return displayRows_; }

private:
    QWidget* makeStep(const QString& number, const QString& title, const QString& description,
        const char* symbolName, const QColor& colour, QWidget* content);
    QWidget* makeScanContent();
    QWidget* makeOptionsContent();
    static QWidget* makeLines(const QStringList& lines, bool asTips);
    void startOn(const output::DisplayInfo& display);
    void refresh();

    output::ExternalDisplayManager& displays_;
    QLabel* status_ = nullptr;
    QLabel* lastScan_ = nullptr;
    QPushButton* refresh_ = nullptr;
    QPushButton* close_ = nullptr;
    QPushButton* start_ = nullptr;
    QWidget* displayStep_ = nullptr;
    QVBoxLayout* displayList_ = nullptr;
    QList<QWidget*> displayRows_;
    QList<QPushButton*> useButtons_;
    QList<QWidget*> steps_;
    CoalescedRefresh refreshSoon_ {this, [this] { refresh(); }};
    platform::SubscriptionBag subscriptions_;
};

} // namespace tessaroy::views
