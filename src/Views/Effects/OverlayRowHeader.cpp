/*
 * Ties a check box, a name field and a spin box to the overlay's isEnabled, name and zIndex. User
 * input is written straight to the overlay; its change signals lead to showValues, which refreshes
 * all three controls without writing back. The remove button just runs the callback handed in,
 * leaving removal to the owner.
 */
#include "Views/Effects/OverlayRowHeader.h"

#include "Platform/Ui/SymbolIcon.h"
#include "Views/Controls/IconButton.h"
#include "Views/Style/TahoeDesign.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>

#include <limits>

namespace tessaroy::views {

OverlayRowHeader::OverlayRowHeader(
    effects::OverlayEffect& overlay, std::function<void()> remove, QWidget* parent)
    : QWidget(parent)
    , overlay_(overlay)
    , enabled_(new QCheckBox)
    , name_(new QLineEdit)
    , zIndex_(new QSpinBox)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    enabled_->setObjectName(QStringLiteral("overlayEnabled"));
    enabled_->setAccessibleName(tr("Enabled"));
    connect(enabled_, &QCheckBox::toggled, this, [this](bool on) { overlay_.isEnabled = on; });
    row->addWidget(enabled_);
    name_->setObjectName(QStringLiteral("overlayName"));
    name_->setPlaceholderText(tr("Name"));
    name_->setAccessibleName(tr("Name"));
    // textEdited reports typing but not setText, so showValues can fill the field without a
    // blocker.
    connect(name_, &QLineEdit::textEdited, this, [this](const QString& text) { overlay_.name = text; });
    row->addWidget(name_, 1);
    zIndex_->setObjectName(QStringLiteral("overlayZIndex"));
    // A new QSpinBox stops at 0 and 99, which would cut negative or larger orders.
    zIndex_->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    zIndex_->setPrefix(tr("Z: "));
    zIndex_->setAccessibleName(tr("Z"));
    connect(zIndex_, &QSpinBox::valueChanged, this, [this](int value) { overlay_.zIndex = value; });
    row->addWidget(zIndex_);
    QToolButton* trash = IconButton::make("trash", tr("Remove"), "overlayRemove");
    // The destructive role draws its symbol red.
    trash->setIcon(QIcon(platform::SymbolIcon::tinted(
        "trash", trash->iconSize(), TahoeDesign::SystemColors::red, devicePixelRatioF())));
    // The callback may lead to this very row being discarded while the click is still being
    // delivered, so the owner has to delete the row later, not inside the call.
    connect(trash, &QToolButton::clicked, this, [remove = std::move(remove)] { remove(); });
    row->addWidget(trash);
    const auto follow = [this](const auto&) { showValues(); };
    subscriptions_ += overlay_.isEnabled.didChange.connect(this, follow);
    subscriptions_ += overlay_.name.didChange.connect(this, follow);
    subscriptions_ += overlay_.zIndex.didChange.connect(this, follow);
    showValues();
}

void OverlayRowHeader::showValues()
{
    const QSignalBlocker blockEnabled(enabled_);
    enabled_->setChecked(overlay_.isEnabled);
    // Typing comes back here through name.didChange. Setting an equal text again would send the
    // cursor to the end, so a letter typed mid-word would throw the user out of place.
    if (name_->text() != overlay_.name.get())
        name_->setText(overlay_.name);
    const QSignalBlocker blockZ(zIndex_);
    zIndex_->setValue(int(overlay_.zIndex.get()));
}

} // namespace tessaroy::views
