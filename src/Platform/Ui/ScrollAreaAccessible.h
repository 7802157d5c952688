// What assistive tools read of a scroll area: its viewport, the bars' holders while they show, and a
// corner widget while it shows. The toolkit's own reading of a scroll area trusts the child index a
// client asks for, and a client asks by the count it read before a bar hid (a tab switch, rows
// leaving a panel), so a stale index read past the list's end and took the program down; this one
// answers nothing for an index it does not hold. Installed once for the application before the
// first window; the toolkit's accessibility cache owns each interface. Main thread only.
#pragma once

#include <QAccessibleWidget>

class QAbstractScrollArea;

namespace tessaroy::platform {

class ScrollAreaAccessible final : public QAccessibleWidget {
public:
    explicit ScrollAreaAccessible(QAbstractScrollArea* area);

    // Reads every plain scroll area (item views, text editors and the like keep their own) through
    // this class from now on; later calls do nothing.
    static void install();

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

private:
    QWidgetList parts() const;
};

} // namespace tessaroy::platform
