#include "Views/Controls/EyedropperButton.h"

#include "Platform/Ui/SymbolIcon.h"

namespace tessaroy::views {

EyedropperButton::EyedropperButton(
    platform::ScreenColorSampler& sampler, const QString& text, const QString& toolTip, QWidget* parent)
    : QToolButton(parent)
    , sampler_(sampler)
{
    setObjectName(QStringLiteral("eyedropperButton"));
    setIcon(platform::SymbolIcon::icon("eyedropper.halffull"));
    setText(text);
    setAccessibleName(text.isEmpty() ? toolTip : text);
    setToolTip(toolTip);
    setToolButtonStyle(text.isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
    connect(this, &QToolButton::clicked, this, &EyedropperButton::pick);
    if (!sampler_.isAvailable())
        showUnavailable(platform::ScreenColorSamplerError::unavailable);
}

void EyedropperButton::pick()
{
    sampler_.pickColor(this, [this](platform::ScreenColorSampler::Result result) {
        if (!result) {
            showUnavailable(result.error());
            return;
        }
        if (*result)
            Q_EMIT colorPicked(**result);
    });
}

void EyedropperButton::showUnavailable(platform::ScreenColorSamplerError error)
{
    setEnabled(false);
    const std::string_view text = platform::screenColorSamplerErrorText(error);
    setToolTip(QString::fromUtf8(text.data(), qsizetype(text.size())));
}

} // namespace tessaroy::views
