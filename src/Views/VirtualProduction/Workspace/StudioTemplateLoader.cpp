#include "Views/VirtualProduction/Workspace/StudioTemplateLoader.h"

#include "Views/VirtualProduction/Workspace/StudioTemplates.h"

#include "Studio/VirtualStudioManager.h"

#include <QPushButton>

namespace tessaroy::views {

StudioTemplateLoader::StudioTemplateLoader(
    QWidget& host, studio::VirtualStudioManager& stage, platform::Published<bool>& canUndo)
    : m_host(host)
    , m_stage(stage)
    , m_canUndo(canUndo)
{
}

void StudioTemplateLoader::request(const QString& templateName)
{
    delete m_question;
    if (m_stage.isAsMade()) {
        replace(templateName);
        return;
    }
    const auto objects = static_cast<int>(m_stage.stageSet().objects.size());
    const auto cameras = static_cast<int>(m_stage.virtualCameras->size());
    m_question = new QMessageBox(QMessageBox::Question, QObject::tr("Replace the Set"),
        QObject::tr("Load the \"%1\" template in place of the set on the stage (%2 objects, %3 cameras)? "
                    "Undo (Ctrl+Z) brings the set back.")
            .arg(templateName)
            .arg(objects)
            .arg(cameras),
        QMessageBox::NoButton, &m_host);
    m_question->setObjectName(QStringLiteral("replaceSetQuestion"));
    m_question->setTextFormat(Qt::PlainText);
    m_question->setAttribute(Qt::WA_DeleteOnClose);
    QPushButton* replacing = m_question->addButton(QObject::tr("Replace"), QMessageBox::DestructiveRole);
    replacing->setObjectName(QStringLiteral("replaceSetButton"));
    QPushButton* keeping = m_question->addButton(QMessageBox::Cancel);
    keeping->setObjectName(QStringLiteral("keepSetButton"));
    m_question->setDefaultButton(keeping);
    QObject::connect(
        replacing, &QPushButton::clicked, m_question, [this, templateName] { replace(templateName); });
    m_question->open();
}

void StudioTemplateLoader::replace(const QString& templateName)
{
    m_replacedSet = m_stage.stageSet();
    m_replacedFeeds.clear();
    for (const auto& object : m_stage.studioObjects.get())
        if (const studio::LEDWallFeedLoop* loop = m_stage.feedLoopOf(object))
            m_replacedFeeds.push_back(loop->feed());
    loadStudioTemplate(m_stage, templateName);
    m_canUndo = true;
}

bool StudioTemplateLoader::undo()
{
    if (!m_replacedSet)
        return false;
    m_stage.buildSet(*m_replacedSet);
    std::vector<std::shared_ptr<devices::CameraFeed>> feeds;
    for (const auto& each : m_replacedFeeds)
        if (auto feed = each.lock())
            feeds.push_back(std::move(feed));
    m_stage.reconnectWallFeeds(feeds);
    m_replacedSet.reset();
    m_replacedFeeds.clear();
    m_canUndo = false;
    return true;
}

} // namespace tessaroy::views
