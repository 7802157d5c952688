// A small heads-up panel with its own performance monitor: a "Performance" header with a dot in
// the energy class's colour that expands on a click into CPU, memory, FPS, dropped-frame and energy
// rows, swinging open on a spring while the rows scale and fade in.
// Owned by the view that places it; main thread only.
#pragma once

#include "Platform/Observe/SubscriptionBag.h"
#include "Views/Shell/PerformanceMonitor.h"

#include <QWidget>

#include <memory>

class QAbstractButton;
class QLabel;

namespace tessaroy::views {

class RevealMotion;

class PerformanceOverlay : public QWidget {
    Q_OBJECT
public:
    explicit PerformanceOverlay(QWidget* parent = nullptr);
    explicit PerformanceOverlay(std::unique_ptr<PerformanceMonitor> monitor, QWidget* parent = nullptr);

    PerformanceMonitor& monitor() const { return *m_monitor; }
    bool isExpanded() const { return m_isExpanded; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    std::unique_ptr<PerformanceMonitor> m_monitor;
    platform::SubscriptionBag m_subscriptions;
    bool m_isExpanded = false;
    QAbstractButton* m_header;
    QWidget* m_rows;
    RevealMotion* m_reveal;
    QLabel* m_cpu;
    QLabel* m_memory;
    QLabel* m_fps;
    QLabel* m_dropped;
    QLabel* m_energy;
};

} // namespace tessaroy::views
