/*
 * Supplies the accessibility interface of bare scroll areas. Once install has registered the
 * factory, the toolkit calls it with a class name and an object, and it answers with a
 * ScrollAreaAccessible or null. Each child query builds its list afresh through parts, so an index
 * holds only until a bar or the corner shows or hides.
 */
#include "Platform/Ui/ScrollAreaAccessible.h"

#include <QAbstractScrollArea>
#include <QScrollBar>

#include <utility>

namespace tessaroy::platform {

namespace {

QAccessibleInterface* scrollAreaInterface(const QString& className, QObject* object)
{
    // Only the classes the toolkit reads as a bare scroll area; its subclasses with a reading of their
    // own are matched by their own names first.
    if (className != QLatin1String("QScrollArea") && className != QLatin1String("QAbstractScrollArea"))
        return nullptr;
    auto* area = qobject_cast<QAbstractScrollArea*>(object);
    return area ? new ScrollAreaAccessible(area) : nullptr;
}

} // namespace

ScrollAreaAccessible::ScrollAreaAccessible(QAbstractScrollArea* area)
    : QAccessibleWidget(area, QAccessible::Client)
{
}

void ScrollAreaAccessible::install()
{
    static bool installed = false;
    if (!std::exchange(installed, true))
        QAccessible::installFactory(scrollAreaInterface);
}

QWidgetList ScrollAreaAccessible::parts() const
{
    QWidgetList found;
    const auto* area = static_cast<const QAbstractScrollArea*>(widget());
    if (!area)
        return found;
    // The order is fixed: viewport, bar holders, corner. Child indexes follow from it.
    if (QWidget* viewport = area->viewport())
        found.append(viewport);
    // The holder around a bar is reported, not the bar itself; a bar parented straight to the area
    // is left out.
    for (const QScrollBar* bar : {area->horizontalScrollBar(), area->verticalScrollBar()})
        if (bar && bar->isVisible() && bar->parentWidget() && bar->parentWidget() != area)
            found.append(bar->parentWidget());
    if (QWidget* corner = area->cornerWidget(); corner && corner->isVisible())
        found.append(corner);
    return found;
}

int ScrollAreaAccessible::childCount() const
{
    return int(parts().size());
}

QAccessibleInterface* ScrollAreaAccessible::child(int index) const
{
    const QWidgetList found = parts();
    if (index < 0 || index >= found.size())
        return nullptr;
    return QAccessible::queryAccessibleInterface(found.at(index));
}

int ScrollAreaAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    // A child that is no widget casts to null below, which the list does not contain, so it also
    // gives -1.
    if (!child || !child->object())
        return -1;
    return int(parts().indexOf(qobject_cast<QWidget*>(child->object())));
}

QAccessibleInterface* ScrollAreaAccessible::childAt(int x, int y) const
{
    // The point is in screen coordinates, so each part's rectangle is moved there before the test;
    // the first match wins.
    for (QWidget* part : parts()) {
        const QRect onScreen(part->mapToGlobal(QPoint(0, 0)), part->size());
        if (onScreen.contains(x, y))
            return QAccessible::queryAccessibleInterface(part);
    }
    return nullptr;
}

} // namespace tessaroy::platform
