// The middle pane of the live layout, the switcher desk: the PREVIEW block (only while studio mode
// is on) and the PROGRAM block side by side, or one above the other while the pane is narrower than
// 900 (side by side again if the open multiview drawer leaves them larger so) or where stacking gives
// the larger monitors; each block is its label, the bus's file name, the monitor fitted to the bus's
// composited canvas (16:9), as large as the pane allows beside the other block and the control bar, and, for
// a video or sound file, its transport bar, under the monitor or, in stacked blocks where that leaves the
// monitors larger, beside it. Both blocks always keep a bar's room, so the two monitors share one size that
// no clip coming or going changes. While a recording runs the program monitor carries the
// red "REC mm:ss" badge. Below them the multiview drawer (while open)
// and the control bar: the multiview toggle, TAKE (cut now) and AUTO (the switcher's AUTO transition, then
// the cut), both disabled while the preview is empty (and grey, their labels still readable). It decides
// layout and forwards the operator's actions; the switcher does the switching, its take moving the layers by
// the one take rule. Owned by the live layout; main thread only; the managers outlive it.
#pragma once

#include "Platform/Observe/SubscriptionBag.h"
#include "Production/RecordingServiceInterface.h"
#include "Views/Main/MainWindowFactory.h"
#include "Views/Shell/LiquidGlassButton.h"

#include <QPointer>
#include <QWidget>

class QBoxLayout;
class QLabel;
class QPushButton;

namespace tessaroy::views {

class RatioFitBox;

class PreviewProgramCenterView : public QWidget {
    Q_OBJECT
public:
    static constexpr int compactWidth = 900;
    static constexpr QSize minimumMonitor {160, 90};

    // What the monitors share: the pane less its margins and control bar, how many blocks show, each
    // block's room above and below its monitor (header, transport under it) and beside it (transport
    // beside it), the space between blocks and the canvas's ratio.
    struct MonitorRoom {
        QSize area;
        int blocks = 2;
        bool stacked = false;
        int spacing = 0;
        int blockChrome = 0;
        int besideChrome = 0;
        double ratio = 16.0 / 9.0;
    };
    // The largest monitor of `ratio` that fits `blocks` times in the room; at least minimumMonitor.
    static QSize monitorSize(const MonitorRoom& room);

    PreviewProgramCenterView(production::UnifiedProductionManager& production,
        production::RecordingServiceInterface& recordingService, MainWindowFactory factory,
        QWidget* parent = nullptr);

    // Below 900 (and above 0) the monitors are always stacked.
    static bool isCompact(int width) { return width > 0 && width < compactWidth; }
    // "mm:ss" under an hour, else "h:mm:ss"; halves round away from zero.
    static QString formatElapsed(double seconds);

    bool compact() const { return m_compact; }
    QPushButton* takeButton() const { return m_take; }
    QPushButton* autoButton() const { return m_auto; }
    QPushButton* multiviewButton() const { return m_multiview; }
    QWidget* previewBlock() const { return m_previewBlock; }
    QWidget* programBlock() const { return m_programBlock; }
    QLabel* recordingBadge() const { return m_badge; }

    void take();
    void autoTransition();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* makeBlock(bool isPreview);
    void refreshBlock(bool isPreview);
    void refreshButtons();
    void refreshBadge();
    void toggleMultiview();
    void fitMonitors();

    production::UnifiedProductionManager& m_production;
    production::RecordingServiceInterface& m_recording;
    MainWindowFactory m_factory;
    bool m_compact = false;
    QBoxLayout* m_monitors;
    QWidget* m_previewBlock;
    QWidget* m_programBlock;
    QWidget* m_controlBar;
    QPointer<QWidget> m_drawer;
    QPushButton* m_multiview;
    LiquidGlassButton* m_take;
    LiquidGlassButton* m_auto;
    QLabel* m_badge;
    platform::SubscriptionBag m_subscriptions;
};

} // namespace tessaroy::views
