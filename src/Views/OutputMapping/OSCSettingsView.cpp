/*
 * Edits who may send OSC and shows what the controller is doing. Two states are kept apart: the
 * access stored in the controller, and the choice standing in the radio buttons and the sender
 * field, which reaches the controller only through apply(). showAccess() copies the stored access
 * into the widgets, when the sheet opens and after an attempt to set it; refresh() only rewrites
 * texts, visibility and enabling, so it may run at any moment.
 */
#include "Views/OutputMapping/OSCSettingsView.h"

#include "Views/OutputMapping/PanelSectionParts.h"
#include "Views/Shell/WindowGeometry.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace tessaroy::views {

namespace {

using Scope = control::OSCAccess::Scope;

// The refused count grows on the socket's thread; the sheet reads it this often while open.
constexpr int refusedRefreshMilliseconds = 500;

QRadioButton* scopeChoice(const QString& text, const QString& objectName)
{
    auto* choice = new QRadioButton(text);
    choice->setObjectName(objectName);
    choice->setAccessibleName(text);
    return choice;
}

QString addressList(const QList<QHostAddress>& addresses)
{
    return control::OSCAccess::sendersText(addresses);
}

} // namespace

OSCSettingsView::OSCSettingsView(control::ControlSurfaces& controllers, QWidget* parent)
    : QDialog(parent)
    , controllers_(controllers)
    , osc_(controllers.oscController())
{
    setObjectName(QStringLiteral("oscSettingsSheet"));
    setWindowTitle(tr("OSC Settings"));
    setAccessibleName(tr("OSC Settings"));
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumWidth(460);
    WindowGeometry::adopt(*this, QStringLiteral("oscSettings"), QSize(460, 520));
    auto* column = new QVBoxLayout(this);
    column->addWidget(panelSectionTitle(tr("OSC Settings")));
    listening_ = panelCaption(QStringLiteral("oscListeningOn"));
    listening_->setWordWrap(true);
    column->addWidget(listening_);

    column->addWidget(panelSectionTitle(tr("Accept OSC From")));
    thisComputer_ = scopeChoice(tr("This computer only"), QStringLiteral("oscScopeThisComputer"));
    allNetworks_ = scopeChoice(tr("All networks"), QStringLiteral("oscScopeAllNetworks"));
    allowedSenders_ = scopeChoice(tr("Only these senders:"), QStringLiteral("oscScopeAllowedSenders"));
    senders_ = new QLineEdit;
    senders_->setObjectName(QStringLiteral("oscAllowedSenders"));
    senders_->setAccessibleName(tr("Allowed Senders"));
    senders_->setPlaceholderText(tr("192.168.1.20, 192.168.1.21"));
    column->addWidget(thisComputer_);
    column->addWidget(allNetworks_);
    // The third button sits in a nested row, yet stays exclusive with the other two: a layout is
    // no parent widget, so all three become children of the dialog, and Qt makes radio buttons
    // exclusive among siblings.
    auto* sendersRow = new QHBoxLayout;
    sendersRow->addWidget(allowedSenders_);
    sendersRow->addWidget(senders_, 1);
    column->addLayout(sendersRow);
    for (QRadioButton* choice : {thisComputer_, allNetworks_, allowedSenders_})
        connect(choice, &QRadioButton::toggled, this, [this] { refresh(); });

    warning_ = new QLabel;
    warning_->setObjectName(QStringLiteral("oscWidenedWarning"));
    warning_->setWordWrap(true);
    column->addWidget(warning_);
    refused_ = panelCaption(QStringLiteral("oscRefusedCount"));
    column->addWidget(refused_);
    error_ = new QLabel;
    error_->setObjectName(QStringLiteral("oscSettingsError"));
    error_->setWordWrap(true);
    error_->setStyleSheet(QStringLiteral("color: #d33;"));
    column->addWidget(error_);
    column->addStretch();

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    apply_ = panelButton(tr("Apply"), QStringLiteral("oscSettingsApply"));
    connect(apply_, &QPushButton::clicked, this, [this] { apply(); });
    buttons->addWidget(apply_);
    done_ = panelButton(tr("Done"), QStringLiteral("oscSettingsDone"));
    done_->setDefault(true);
    // Done closes without calling apply(): a choice not yet applied goes with the dialog.
    connect(done_, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(done_);
    column->addLayout(buttons);

    subscriptions_ += osc_.objectWillChange.connect(this, [this] {
        QMetaObject::invokeMethod(
            this, [this] { refresh(); }, Qt::QueuedConnection);
    });
    // The timer runs the whole of refresh() twice a second. That works only because refresh()
    // leaves the radio buttons and the sender text alone; otherwise it would overwrite what the
    // operator is typing.
    auto* poll = new QTimer(this);
    connect(poll, &QTimer::timeout, this, [this] { refresh(); });
    poll->start(refusedRefreshMilliseconds);
    // Comes last, because checking a button emits toggled and so runs refresh(), which writes to
    // the labels created above.
    showAccess(osc_.access);
}

Scope OSCSettingsView::chosenScope() const
{
    if (allNetworks_->isChecked())
        return Scope::allNetworks;
    if (allowedSenders_->isChecked())
        return Scope::allowedSenders;
    return Scope::thisComputer;
}

void OSCSettingsView::showAccess(const control::OSCAccess& access)
{
    // Qt ignores unchecking the checked button of an exclusive set. Going from this computer to
    // all networks, the first line therefore does nothing and the second checks its button, which
    // unchecks the first. The refresh at the end covers the case where no button changed and
    // toggled never fired.
    thisComputer_->setChecked(access.scope == Scope::thisComputer);
    allNetworks_->setChecked(access.scope == Scope::allNetworks);
    allowedSenders_->setChecked(access.scope == Scope::allowedSenders);
    senders_->setText(addressList(access.allowedSenders));
    refresh();
}

void OSCSettingsView::apply()
{
    control::OSCAccess access {chosenScope(), {}};
    if (access.scope == Scope::allowedSenders) {
        // Both refusals below return before the controller is touched, leaving the stored access
        // and the typed text as they were, ready for correction.
        const auto senders = control::OSCAccess::parseSenders(senders_->text());
        if (!senders) {
            setPanelText(error_, tr("Not an IP address: %1").arg(senders.error()));
            return;
        }
        if (senders->isEmpty()) {
            setPanelText(error_, tr("Add at least one sender address, or choose another option."));
            return;
        }
        access.allowedSenders = *senders;
    }
    const std::expected<void, QString> applied = controllers_.setOscAccess(access);
    setPanelText(error_, applied ? QString() : tr("OSC could not listen: %1").arg(applied.error()));
    // Shows what the controller holds now rather than what was asked for, so the buttons are right
    // after a failure too. The message set above survives this, since refresh() does not write to
    // error_.
    showAccess(osc_.access);
}

void OSCSettingsView::refresh()
{
    const control::OSCAccess& access = osc_.access;
    // While connected the port actually bound is shown; otherwise the configured one, as nothing
    // is bound yet.
    const quint16 port = osc_.isConnected ? osc_.boundPort() : osc_.port.get();
    QString where;
    switch (access.scope) {
    case Scope::thisComputer:
        where = tr("this computer only (%1)").arg(addressList(access.bindAddresses()));
        break;
    case Scope::allNetworks:
        where = tr("all networks, from any sender");
        break;
    case Scope::allowedSenders:
        where = tr("all networks, obeying only %1")
                    .arg(access.allowedSenders.isEmpty() ? tr("no sender")
                                                         : addressList(access.allowedSenders));
        break;
    }
    setPanelText(listening_,
        osc_.isConnected ? tr("Listening on UDP port %1: %2.").arg(port).arg(where)
                         : tr("OSC is off. When on, it listens on UDP port %1: %2.").arg(port).arg(where));

    // From here on the buttons count, not the stored access. With this computer stored and all
    // networks just clicked, the line above still names this computer while the warning already
    // shows; after a successful Apply the two agree.
    const Scope shown = chosenScope();
    senders_->setEnabled(shown == Scope::allowedSenders);
    const QString warning = shown == Scope::allNetworks
        ? tr("Widened OSC: any computer that can reach UDP port %1 can move, scale, rotate and fade the "
             "output.")
              .arg(port)
        : tr("Widened OSC: the listed senders can move, scale, rotate and fade the output.");
    setPanelText(warning_, shown == Scope::thisComputer ? QString() : warning);
    warning_->setVisible(shown != Scope::thisComputer);
    setPanelText(refused_, tr("Datagrams refused from other senders: %1").arg(osc_.refusedSenderCount()));
}

} // namespace tessaroy::views
