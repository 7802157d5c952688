/*
 * Swaps the stage's set for a template and keeps one step back. A request replaces at once or
 * waits for the question; replace records the set and its feeds, then loads, and undo hands that
 * record back to the stage. Meanwhile m_setChanges listens for changes from elsewhere and drops
 * the record, with m_isChangingSet telling the loader's own loading apart.
 */
#include "Views/VirtualProduction/Workspace/StudioTemplateLoader.h"

#include "Views/VirtualProduction/Workspace/DestructiveQuestion.h"
#include "Views/VirtualProduction/Workspace/StudioTemplates.h"

#include "Studio/VirtualStudioManager.h"

namespace tessaroy::views {

// m_setChanges is declared last in the class, so the members its callback touches exist before it
// and outlive it.
StudioTemplateLoader::StudioTemplateLoader(
    QWidget& host, studio::VirtualStudioManager& stage, platform::Published<bool>& canUndo)
    : m_host(host)
    , m_stage(stage)
    , m_canUndo(canUndo)
    , m_setChanges(stage, [this] {
        if (!m_isChangingSet)
            forgetReplacedSet();
    })
{
}

void StudioTemplateLoader::request(const QString& templateName)
{
    // A new request takes the place of an unanswered one: deleting the box also ends its
    // connection. After an answer the QPointer is null and the delete does nothing.
    delete m_question;
    if (m_stage.isAsMade()) {
        replace(templateName);
        return;
    }
    const auto objects = static_cast<int>(m_stage.stageSet().objects.size());
    const auto cameras = static_cast<int>(m_stage.virtualCameras->size());
    m_question = askDestructiveQuestion(m_host,
        {.title = QObject::tr("Replace the Set"),
            .text = QObject::tr(
                "Load the \"%1\" template in place of the set on the stage (%2 objects, %3 cameras)? "
                "Undo (Ctrl+Z) brings the set back until the set is changed again.")
                        .arg(templateName)
                        .arg(objects)
                        .arg(cameras),
            .actionTitle = QObject::tr("Replace"),
            .objectName = QStringLiteral("replaceSetQuestion"),
            .actionObjectName = QStringLiteral("replaceSetButton"),
            .cancelObjectName = QStringLiteral("keepSetButton")},
        [this, templateName] { replace(templateName); });
}

void StudioTemplateLoader::replace(const QString& templateName)
{
    // Taken before the load empties the stage. Just one set is kept: after News and then Podcast,
    // undo brings back News.
    m_replacedSet = m_stage.stageSet();
    m_replacedFeeds.clear();
    for (const auto& object : m_stage.studioObjects.get())
        if (const studio::LEDWallFeedLoop* loop = m_stage.feedLoopOf(object))
            m_replacedFeeds.push_back(loop->feed());
    // Without the flag, changes reported during the load would discard the set just recorded.
    m_isChangingSet = true;
    loadStudioTemplate(m_stage, templateName);
    m_isChangingSet = false;
    m_canUndo = true;
}

bool StudioTemplateLoader::undo()
{
    if (!m_replacedSet)
        return false;
    // Feeds still alive are held from here until the walls take them; expired ones are skipped.
    std::vector<std::shared_ptr<devices::CameraFeed>> feeds;
    for (const auto& each : m_replacedFeeds)
        if (auto feed = each.lock())
            feeds.push_back(std::move(feed));
    // Moved out and forgotten before the stage is touched, so changes reported by the rebuild find
    // no record to destroy. A second undo returns false.
    const studio::StudioSet replaced = std::move(*m_replacedSet);
    forgetReplacedSet();
    m_stage.buildSet(replaced);
    // Comes after buildSet, since the walls must be back before feeds can be connected to them.
    m_stage.reconnectWallFeeds(feeds);
    return true;
}

void StudioTemplateLoader::forgetReplacedSet()
{
    m_replacedSet.reset();
    m_replacedFeeds.clear();
    m_canUndo = false;
}

} // namespace tessaroy::views
