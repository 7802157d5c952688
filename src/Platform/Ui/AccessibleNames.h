// Keeps every control's accessible name equal to its visible text, so assistive tools and
// scripted checks find controls by what the user reads. An application-wide event filter,
// installed once, names buttons, check boxes, labels, group boxes and menus when they are
// polished, shown, repainted after a text change, or when a menu's action changes. A name
// that code set on purpose (different from what this filter last set) is left alone.
// Owned by the application object; main thread only.
#pragma once

#include <QObject>

class QWidget;

namespace tessaroy::platform {

class AccessibleNames : public QObject {
    Q_OBJECT
public:
    // Installs the filter on the running application; later calls do nothing.
    static void install();
    // Names `root` and every widget below it now.
    static void ensureAccessibleNames(QWidget* root);

    // The text a user reads on `widget` (mnemonic markers and markup removed); empty for
    // widgets without visible text.
    static QString visibleText(const QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
    static void follow(QWidget* widget);
};

} // namespace tessaroy::platform
