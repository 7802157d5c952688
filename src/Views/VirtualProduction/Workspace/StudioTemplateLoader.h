// Puts a workspace studio template on the stage in place of its set. Over a stage that holds more
// than it was made with it asks first ("Replace the Set"), and it keeps the set it replaced, with
// the camera feeds its walls showed, so that undo brings that set back. Undo reaches back over the
// template only: the first change of the set by anything else (here, on the studio screen, by
// anyone sharing the stage) lets the replaced set go, so no later work is ever thrown away.
// Owned by the workspace; main thread only; the host, the stage and the flag outlive it.
#pragma once

#include "Studio/StudioSet.h"
#include "Studio/StudioSetChanges.h"

#include "Platform/Observe/Published.h"

#include <QMessageBox>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace tessaroy::devices {
class CameraFeed;
}

namespace tessaroy::studio {
class VirtualStudioManager;
}

namespace tessaroy::views {

class StudioTemplateLoader {
public:
    // `canUndo` follows whether a replaced set is kept.
    StudioTemplateLoader(
        QWidget& host, studio::VirtualStudioManager& stage, platform::Published<bool>& canUndo);

    // At once on a stage as it was made; else once the question is answered "Replace".
    void request(const QString& templateName);
    // Open while a request waits for its answer.
    QMessageBox* question() const { return m_question; }
    // The set the last template replaced, back on the stage; false when none is kept.
    bool undo();

private:
    void replace(const QString& templateName);
    void forgetReplacedSet();

    QWidget& m_host;
    studio::VirtualStudioManager& m_stage;
    platform::Published<bool>& m_canUndo;
    QPointer<QMessageBox> m_question;
    std::optional<studio::StudioSet> m_replacedSet;
    // Weak: a camera unplugged since is not kept running for the set.
    std::vector<std::weak_ptr<devices::CameraFeed>> m_replacedFeeds;
    // While the template or its undo changes the set, those changes are its own.
    bool m_isChangingSet = false;
    studio::StudioSetChanges m_setChanges;
};

} // namespace tessaroy::views
