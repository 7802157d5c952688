#include "Production/ProductionProjectBridge.h"

#include "Production/UnifiedProductionManager.h"

namespace tessaroy::production {

namespace {

StudioTemplate productionTemplate(project::StudioTemplate studioTemplate)
{
    // The two enumerations name the same templates in the same order.
    return StudioTemplate(static_cast<int>(studioTemplate));
}

std::optional<QString> text(const std::optional<std::string>& id)
{
    return id ? std::optional(QString::fromStdString(*id)) : std::nullopt;
}

std::optional<std::string> id(const std::optional<QString>& text)
{
    return text ? std::optional(text->toStdString()) : std::nullopt;
}

} // namespace

class ProductionProjectBridge::Switcher final : public project::StudioModeSwitcher {
public:
    explicit Switcher(UnifiedProductionManager& production)
        : production_(production)
    {
    }
    bool studioModeEnabled() const override { return production_.previewProgramManager().studioModeEnabled; }
    void setStudioModeEnabled(bool enabled) override
    {
        production_.previewProgramManager().setStudioModeEnabled(enabled);
    }

private:
    UnifiedProductionManager& production_;
};

static_assert(static_cast<int>(project::StudioTemplate::custom) == static_cast<int>(StudioTemplate::custom));
static_assert(static_cast<int>(project::StudioTemplate::gaming) == static_cast<int>(StudioTemplate::gaming));

ProductionProjectBridge::ProductionProjectBridge(UnifiedProductionManager& production)
    : production_(production)
    , switcher_(std::make_unique<Switcher>(production))
{
}

ProductionProjectBridge::~ProductionProjectBridge() = default;

project::StudioModeSwitcher& ProductionProjectBridge::previewProgramManager()
{
    return *switcher_;
}

QString ProductionProjectBridge::currentStudioName() const
{
    return production_.currentStudioName;
}

void ProductionProjectBridge::setCurrentStudioName(const QString& name)
{
    production_.currentStudioName = name;
}

bool ProductionProjectBridge::hasUnsavedChanges() const
{
    return production_.hasUnsavedChanges;
}

void ProductionProjectBridge::setHasUnsavedChanges(bool unsaved)
{
    production_.hasUnsavedChanges = unsaved;
}

project::StudioTemplate ProductionProjectBridge::currentTemplate() const
{
    return project::StudioTemplate(static_cast<int>(production_.currentTemplate.get()));
}

void ProductionProjectBridge::setCurrentTemplate(project::StudioTemplate studioTemplate)
{
    production_.currentTemplate = productionTemplate(studioTemplate);
}

void ProductionProjectBridge::loadTemplate(project::StudioTemplate studioTemplate)
{
    // The template's scene is built with the 3D stage; until then only the template is kept.
    production_.currentTemplate = productionTemplate(studioTemplate);
}

void ProductionProjectBridge::switchToVirtualMode()
{
    production_.switchToVirtualMode();
}

void ProductionProjectBridge::switchToLiveMode()
{
    production_.switchToLiveMode();
}

QCoro::Task<> ProductionProjectBridge::switchProgram(QString deviceId)
{
    co_await production_.switchProgram(deviceId.toStdString());
}

std::optional<QString> ProductionProjectBridge::selectedPreviewCameraID() const
{
    return text(production_.selectedPreviewCameraID);
}

void ProductionProjectBridge::setSelectedPreviewCameraID(const std::optional<QString>& deviceId)
{
    production_.setSelectedPreviewCameraID(id(deviceId));
}

std::optional<QString> ProductionProjectBridge::selectedProgramCameraID() const
{
    return text(production_.selectedProgramCameraID);
}

void ProductionProjectBridge::setSelectedProgramCameraID(const std::optional<QString>& deviceId)
{
    production_.selectedProgramCameraID = id(deviceId);
}

} // namespace tessaroy::production
