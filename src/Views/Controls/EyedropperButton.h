// The eyedropper of a keyer: a button that asks the screen colour sampler for a colour and reports it.
// Where the sampler cannot work, or a pick fails, the button is disabled and its tooltip tells why; a
// cancelled pick reports nothing. Main thread only.
#pragma once

#include "Platform/Ui/ScreenColorSampler.h"

#include <QToolButton>

namespace tessaroy::views {

class EyedropperButton final : public QToolButton {
    Q_OBJECT
public:
    EyedropperButton(platform::ScreenColorSampler& sampler, const QString& text, const QString& toolTip,
        QWidget* parent = nullptr);

Q_SIGNALS:
    void colorPicked(const QColor& color);

private:
    void pick();
    void showUnavailable(platform::ScreenColorSamplerError error);

    platform::ScreenColorSampler& sampler_;
};

} // namespace tessaroy::views
