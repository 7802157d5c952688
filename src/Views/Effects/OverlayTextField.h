// A text field bound to one text of an overlay that shows in its picture (its text, prefix or suffix):
// every edit stores the text and then asks the overlay to draw its picture again. Main thread only.
#pragma once

#include "Effects/OverlayEffect.h"
#include "Platform/Observe/Published.h"
#include "Platform/Observe/SubscriptionBag.h"

#include <QLineEdit>

namespace tessaroy::views {

class OverlayTextField final : public QLineEdit {
    Q_OBJECT
public:
    OverlayTextField(effects::OverlayEffect& overlay, platform::Published<QString>& text,
        const QString& placeholder, QWidget* parent = nullptr);

private:
    platform::SubscriptionBag subscriptions_;
};

} // namespace tessaroy::views
