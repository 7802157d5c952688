// The update banner across the top of the main window: shown exactly while the update service
// publishes an update; collapsed it offers "Later", "Details" and the download, expanded it adds
// the version, build, date and a three-line excerpt of the notes, with the full notes a click
// away; the details open and close on a spring. Whether it is expanded survives the update being cleared and
// published again. Owned by the main window's layout; main thread only; the service must outlive it.
#pragma once

#include "Platform/Observe/SubscriptionBag.h"
#include "Views/Shell/AppUpdateService.h"
#include "Views/Shell/ReleaseNotesView.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QPushButton;

namespace tessaroy::views {

class RevealMotion;

class AppUpdateNotificationView : public QWidget {
    Q_OBJECT
public:
    explicit AppUpdateNotificationView(AppUpdateService& updateService, QWidget* parent = nullptr);

    bool isExpanded() const { return m_isExpanded; }
    void setExpanded(bool expanded);
    ReleaseNotesView* releaseNotes() const { return m_releaseNotes; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void follow(const std::optional<AppUpdate>& update);
    void showReleaseNotes();

    AppUpdateService& m_updateService;
    platform::SubscriptionBag m_subscriptions;
    bool m_isExpanded = false;
    QLabel* m_critical;
    QLabel* m_versionLine;
    QPushButton* m_details;
    QWidget* m_detailsSection;
    QLabel* m_version;
    QLabel* m_build;
    QLabel* m_released;
    QLabel* m_notesExcerpt;
    RevealMotion* m_detailsMotion;
    QPointer<ReleaseNotesView> m_releaseNotes;
};

} // namespace tessaroy::views
