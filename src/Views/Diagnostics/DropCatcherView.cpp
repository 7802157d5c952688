/*
 * Accepts a drag when at least one of its URLs is a local file, and on the drop passes the local
 * files one by one, in their order, to the callback given at construction.
 */
#include "Views/Diagnostics/DropCatcherView.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>

#include <algorithm>

namespace tessaroy::views {

namespace {

bool dropCatcherHasFile(const QMimeData* data)
{
    const QList<QUrl> urls = data->urls();
    return std::any_of(urls.begin(), urls.end(), [](const QUrl& url) { return url.isLocalFile(); });
}

} // namespace

DropCatcherView::DropCatcherView(std::function<void(const QUrl&)> append, QWidget* parent)
    : QWidget(parent)
    , m_append(std::move(append))
{
    setObjectName(QStringLiteral("dropCatcherView"));
    setAccessibleName(QStringLiteral("Drop files here"));
    setAcceptDrops(true);
    setAttribute(Qt::WA_TranslucentBackground);
}

void DropCatcherView::dragEnterEvent(QDragEnterEvent* event)
{
    if (dropCatcherHasFile(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void DropCatcherView::dropEvent(QDropEvent* event)
{
    event->acceptProposedAction();
    // Filtered again, since a single local file is enough to admit a mixed drag: a file dropped
    // with a web link appends just the file.
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile())
            m_append(url);
    }
}

} // namespace tessaroy::views
