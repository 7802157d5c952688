/*
 * Binds a name label and a spin box to one shared camera in both directions. Changes of the
 * camera's name or focal length run the same show step, and edits in the box are written to the
 * camera. The constructor sets up the whole exchange; its order matters, as the box is filled
 * before its own signal is connected.
 */
#include "Views/StudioEditing/VirtualCameraPropertiesView.h"

#include "Views/StudioEditing/StudioEditingStyle.h"

#include "Platform/Ui/FontRole.h"
#include "Studio/StudioBounds.h"
#include "Studio/VirtualCamera.h"

#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tessaroy::views {

VirtualCameraPropertiesView::VirtualCameraPropertiesView(std::shared_ptr<studio::VirtualCamera> camera, QWidget* parent)
    : QWidget(parent)
    , m_camera(std::move(camera))
    , m_name(new QLabel)
    , m_focalLength(new QDoubleSpinBox)
{
    setObjectName(QStringLiteral("virtualCameraInspector"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 0, 16, 0);
    column->addWidget(StudioEditingStyle::sectionHeader(tr("Camera Properties"), "video"));
    m_name->setObjectName(QStringLiteral("virtualCameraInspectorName"));
    m_name->setFont(platform::font(platform::FontRole::headline));
    column->addWidget(m_name);
    auto* form = new QFormLayout;
    m_focalLength->setObjectName(QStringLiteral("virtualCameraFocalLength"));
    m_focalLength->setAccessibleName(tr("Focal Length"));
    // Range and decimals are set before the first value goes in, since the box clamps and rounds
    // what it is given.
    m_focalLength->setRange(
        studio::StudioBounds::shortestFocalLength, studio::StudioBounds::longestFocalLength);
    m_focalLength->setDecimals(0);
    m_focalLength->setSuffix(QStringLiteral(" mm"));
    auto* title = new QLabel(tr("Focal Length"));
    title->setFont(platform::font(platform::FontRole::caption));
    form->addRow(title, m_focalLength);
    column->addLayout(form);

    const auto show = [this] {
        m_name->setText(m_camera->name);
        // The field being typed in keeps its text until it commits.
        if (!m_focalLength->hasFocus())
            m_focalLength->setValue(m_camera->focalLength);
    };
    // Filled before valueChanged is connected, so opening the inspector writes nothing to the
    // camera.
    show();
    m_subscriptions += m_camera->name.didChange.connect(this, [show](const auto&) { show(); });
    m_subscriptions += m_camera->focalLength.didChange.connect(this, [show](const auto&) { show(); });
    connect(m_focalLength, &QDoubleSpinBox::valueChanged, this, [this](double millimetres) {
        // Stops the echo: when the camera changes from 35 to 50, show puts 50 in the box,
        // valueChanged reports 50, and the equal value is not written again.
        if (m_camera->focalLength.get() != millimetres)
            m_camera->focalLength = millimetres;
    });
}

} // namespace tessaroy::views
