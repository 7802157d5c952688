/*
 * Opens the output's separate windows and keeps the panel window and the mapping manager's flag in
 * step. Opening the panel only raises the flag; the flag's subscription then reaches
 * followPanelFlag, which makes, shows or closes the window. In the other direction, a close event
 * on the panel lowers the flag through the watcher. The windows have no parent and delete
 * themselves on closing, so they are held by guarded pointers that turn null, and the next opening
 * builds a fresh one.
 */
#include "Views/OutputMapping/OutputMappingWindows.h"

#include "Output/ExternalOutput.h"
#include "Views/OutputMapping/ExternalDisplaySetupGuide.h"
#include "Views/OutputMapping/OutputMappingPanel.h"
#include "Views/OutputMapping/OutputMappingSystemView.h"

#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QPushButton>

namespace tessaroy::views {

namespace {

// Shown as a window of its own, and brought forward when it is open already.
void showOwnWindow(QWidget* content)
{
    // Deletion on close is what empties the QPointer that tracks the window. For a window already
    // visible show() changes nothing, and the two calls after it bring it to the front.
    content->setAttribute(Qt::WA_DeleteOnClose);
    content->show();
    content->raise();
    content->activateWindow();
}

// Closing the panel's window by any means (its close button, the window manager) lowers the flag.
class PanelCloseWatcher final : public QObject {
public:
    // The panel is the watcher's parent, so the watcher lives exactly as long as the window it
    // filters.
    PanelCloseWatcher(output::OutputMappingManager& mapping, QWidget& panel)
        : QObject(&panel)
        , mapping_(mapping)
    {
        panel.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Close)
            mapping_.hidePanel();
        // False passes the event on, so the panel still closes in the usual way.
        return false;
    }

private:
    output::OutputMappingManager& mapping_;
};

} // namespace

// The display manager's direct children serve as the registry, so no separate table is kept. When
// one is found, mapping and controllers are both ignored.
OutputMappingWindows& OutputMappingWindows::of(output::OutputMappingManager& mapping,
    output::ExternalDisplayManager& displays, control::ControlSurfaces* controllers)
{
    if (auto* made = displays.findChild<OutputMappingWindows*>(QString(), Qt::FindDirectChildrenOnly))
        return *made;
    // The constructor parents the new object to displays, which owns it from then on; callers must
    // not delete the reference.
    return *new OutputMappingWindows(mapping, displays, controllers);
}

OutputMappingWindows* OutputMappingWindows::of(production::UnifiedProductionManager& production)
{
    output::ExternalOutput* outputs = output::ExternalOutput::of(production);
    if (!outputs)
        return nullptr;
    return &of(outputs->mappingManager(), outputs->displayManager(),
        control::ControlSurfaces::of(outputs->mappingManager()));
}

OutputMappingWindows::OutputMappingWindows(output::OutputMappingManager& mapping,
    output::ExternalDisplayManager& displays, control::ControlSurfaces* controllers)
    : QObject(&displays)
    , mapping_(mapping)
    , displays_(displays)
    , controllerSurfaces_(controllers ? std::make_unique<ControllerSurfaceSet>(*controllers) : nullptr)
{
    // The presenter captures this, so the destructor has to withdraw it.
    displays_.setAlertPresenter(
        [this](const QString& title, const QString& message) { alert(title, message); });
    subscriptions_
        += mapping_.showMappingPanel.didChange.connect(this, [this](bool shown) { followPanelFlag(shown); });
    subscriptions_
        += mapping_.presetsSaveFailure.didChange.connect(this, [this](const std::optional<QString>& failure) {
               // The value also changes when a failure is cleared; it is then empty and no alert
               // appears.
               if (failure)
                   alert(tr("Presets Not Saved"), tr("The presets could not be saved: ") + *failure);
           });
    // The flag may have been raised before this object subscribed, so its present value is
    // followed once here.
    followPanelFlag(mapping_.showMappingPanel);
}

// The windows go before the control surfaces they show.
OutputMappingWindows::~OutputMappingWindows()
{
    // The links back into this object are cut first, so neither an alert nor a flag change can
    // call it while its windows are being deleted. The surface set is a member and is destroyed
    // only after this body ends.
    displays_.setAlertPresenter({});
    subscriptions_.clear();
    delete panel_;
    delete system_;
    delete guide_;
}

ControlSurfaces OutputMappingWindows::controlSurfaces() const
{
    return controllerSurfaces_ ? controllerSurfaces_->surfaces() : ControlSurfaces {};
}

void OutputMappingWindows::followPanelFlag(bool shown)
{
    if (!shown) {
        // close() sends the close event through the watcher, which calls hidePanel again with the
        // flag already lowered.
        if (panel_)
            panel_->close();
        return;
    }
    if (!panel_) {
        panel_ = new OutputMappingPanel(mapping_, controlSurfaces());
        new PanelCloseWatcher(mapping_, *panel_);
    }
    showOwnWindow(panel_);
}

void OutputMappingWindows::openOutputSystem()
{
    // Both actions capture this, which holds because the destructor deletes the window. The first
    // one goes through the flag and does not build the panel directly.
    if (!system_)
        system_ = new OutputMappingSystemView(
            mapping_, controlSurfaces(), {[this] { openOutputPanel(); }, [this] { openSetupGuide(); }});
    showOwnWindow(system_);
}

void OutputMappingWindows::openSetupGuide()
{
    if (!guide_)
        guide_ = new ExternalDisplaySetupGuide(displays_);
    showOwnWindow(guide_);
}

void OutputMappingWindows::alert(const QString& title, const QString& message) const
{
    // Not over a dialog that is closing: a failed save is told as its dialog goes, and the alert
    // would go with it.
    QWidget* host = QApplication::activeWindow();
    // Climbs from a self-deleting dialog to the window that holds its parent, and repeats if that
    // one is of the same kind. The windows opened here also delete themselves but have no parent,
    // so the climb stops at them.
    while (host && host->isWindow() && host->testAttribute(Qt::WA_DeleteOnClose) && host->parentWidget())
        host = host->parentWidget()->window();
    auto* box = new QMessageBox(QMessageBox::Warning, title, message, QMessageBox::Ok, host);
    box->setObjectName(QStringLiteral("outputAlert"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->button(QMessageBox::Ok)->setAccessibleName(QStringLiteral("OK"));
    // Returns at once without a nested event loop; the box deletes itself when dismissed.
    box->open();
}

} // namespace tessaroy::views
