/*
 * Runs a small camera stage with a list on the left and the picked camera's details on the right.
 * The manager's camera list and m_selectedCameraID are the state; the widgets are filled from
 * them. A change of the list or of the pick goes through rebuildList, which ends in
 * refreshSelection, while a committed coordinate goes to the node and then only through
 * refreshSelection. The picked camera is kept as an id and looked up afresh each time.
 */
#include "Views/StudioEditing/VirtualCameraDemoView.h"

#include "Views/StudioEditing/StudioEditingStyle.h"

#include "Platform/Ui/FontRole.h"
#include "Studio/VirtualStudioManager.h"
#include "Views/Style/TahoeDesign.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace tessaroy::views {

namespace {

// Rounds to hundredths first, then writes the shortest text for the result: 2.346 becomes 235 /
// 100 and reads 2.35, while 6.0 reads 6. commitCoordinate compares against this same text, so
// showing and comparing must both go through here.
QString demoCoordinateText(double value)
{
    // At most two fraction digits, none when they are zero.
    return QLocale().toString(std::round(value * 100) / 100, 'g', QLocale::FloatingPointShortest);
}

} // namespace

VirtualCameraDemoView::VirtualCameraDemoView(QWidget* parent)
    : QWidget(parent)
    , m_studioManager(std::make_unique<studio::VirtualStudioManager>())
{
    setObjectName(QStringLiteral("virtualCameraDemo"));
    setMinimumSize(700, 400);
    auto* columns = new QHBoxLayout(this);

    auto* left = new QVBoxLayout;
    left->setSpacing(8);
    auto* title = new QLabel(tr("Virtual Cameras"));
    title->setFont(platform::font(platform::FontRole::headline));
    left->addWidget(title);
    auto* list = new QWidget;
    m_listLayout = new QVBoxLayout(list);
    m_listLayout->setSpacing(4);
    // The stretch stays last, because rebuildList inserts the entries by index from 0; it keeps a
    // short list at the top.
    m_listLayout->addStretch();
    auto* scroll = new QScrollArea;
    scroll->setWidget(list);
    scroll->setWidgetResizable(true);
    scroll->setFixedSize(220, 280);
    left->addWidget(scroll);
    auto* add = new QPushButton(tr("Add Test Camera"));
    add->setObjectName(QStringLiteral("addTestCamera"));
    connect(add, &QPushButton::clicked, this, &VirtualCameraDemoView::addTestCamera);
    left->addWidget(add, 0, Qt::AlignLeft);
    left->addStretch();
    columns->addLayout(left);
    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::VLine);
    columns->addWidget(divider);

    auto* right = new QVBoxLayout;
    right->setSpacing(16);
    m_detail = new QWidget;
    auto* detail = new QVBoxLayout(m_detail);
    detail->setContentsMargins(0, 0, 0, 0);
    detail->setSpacing(16);
    m_selectedName = new QLabel;
    m_selectedName->setObjectName(QStringLiteral("selectedCameraName"));
    m_selectedName->setFont(platform::font(platform::FontRole::headline));
    detail->addWidget(m_selectedName);
    auto* fields = new QHBoxLayout;
    fields->setSpacing(12);
    const QString labels[] {QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z")};
    for (int component = 0; component < 3; ++component) {
        auto* field = new QHBoxLayout;
        field->addWidget(new QLabel(labels[component]));
        auto* edit = new QLineEdit;
        edit->setObjectName(QStringLiteral("cameraCoordinate") + labels[component]);
        edit->setPlaceholderText(labels[component]);
        edit->setAccessibleName(labels[component]);
        edit->setFixedWidth(70);
        // The component is captured by value, so each field commits its own axis: 0 for X, 1 for
        // Y, 2 for Z.
        connect(edit, &QLineEdit::editingFinished, this, [this, component] { commitCoordinate(component); });
        field->addWidget(edit);
        fields->addLayout(field);
        m_coordinates[component] = edit;
    }
    fields->addStretch();
    detail->addLayout(fields);
    auto* setActive = new QPushButton(tr("Set Active"));
    setActive->setObjectName(QStringLiteral("setActiveCamera"));
    connect(setActive, &QPushButton::clicked, this, [this] {
        const auto camera = selectedCamera();
        if (!camera)
            return;
        // All are cleared before the picked one is set. The loop covers the picked camera too, so
        // the other order would leave none active.
        for (const auto& each : m_studioManager->virtualCameras.get())
            each->isActive = false;
        camera->isActive = true;
    });
    detail->addWidget(setActive, 0, Qt::AlignLeft);
    right->addWidget(m_detail);
    m_placeholder = new QLabel(tr("Select a camera from the list."));
    m_placeholder->setObjectName(QStringLiteral("selectCameraHint"));
    StudioEditingStyle::setTextColor(m_placeholder, StudioEditingStyle::secondaryTextColor(m_placeholder));
    right->addWidget(m_placeholder);
    right->addStretch();
    columns->addLayout(right, 1);

    // Connected for later changes; the call below shows the first state. Both need the widgets
    // made above, since rebuildList fills the list and refreshSelection writes to the detail and
    // the hint.
    m_subscriptions
        += m_studioManager->virtualCameras.didChange.connect(this, [this](const auto&) { rebuildList(); });
    rebuildList();
}

// Defined here, where VirtualStudioManager is a complete type; the header only declares it, and
// the unique_ptr needs the full type to delete it.
VirtualCameraDemoView::~VirtualCameraDemoView() = default;

void VirtualCameraDemoView::addTestCamera()
{
    // The count before the addition gives both the number and the place: the first camera is
    // "Camera 1" at z = 6, the third "Camera 3" at z = 6 + 2 * 2 = 10.
    const auto count = m_studioManager->virtualCameras->size();
    auto camera = std::make_shared<studio::VirtualCamera>(
        tr("Camera %1").arg(count + 1), osg::Vec3d(0, 2, 6 + 2 * static_cast<double>(count)));
    platform::SceneNode(m_studioManager->scene()).addChild(camera->node);
    // Changed in a copy and assigned back as a whole, with the node already in the scene, so that
    // didChange runs rebuildList on the finished list. The pick stays as it was.
    auto cameras = m_studioManager->virtualCameras.get();
    cameras.push_back(std::move(camera));
    m_studioManager->virtualCameras = std::move(cameras);
}

void VirtualCameraDemoView::selectCamera(const QUuid& id)
{
    m_selectedCameraID = id;
    rebuildList();
}

// Null when nothing is picked and also when the picked id is no longer in the list, so a removed
// camera needs no clearing of m_selectedCameraID.
std::shared_ptr<studio::VirtualCamera> VirtualCameraDemoView::selectedCamera() const
{
    if (!m_selectedCameraID)
        return nullptr;
    for (const auto& camera : m_studioManager->virtualCameras.get())
        if (camera->id == *m_selectedCameraID)
            return camera;
    return nullptr;
}

void VirtualCameraDemoView::rebuildList()
{
    // Dropped first, so that no change of a camera reaches the mark of an entry that is on its way
    // out.
    m_cameraSubscriptions.clear();
    for (QPushButton* entry : std::as_const(m_entries)) {
        entry->hide();
        // A click on an entry leads here through selectCamera, so the button may still be sending
        // its signal. It is hidden now and deleted once control is back in the event loop.
        entry->deleteLater();
    }
    m_entries.clear();
    int index = 0;
    for (const auto& camera : m_studioManager->virtualCameras.get()) {
        auto* entry = new QPushButton(camera->name);
        entry->setObjectName(QStringLiteral("demoCameraEntry"));
        entry->setFlat(true);
        // An empty pick equals no id, so without a pick no entry is highlighted.
        const bool picked = m_selectedCameraID == camera->id;
        entry->setProperty("picked", picked);
        entry->setStyleSheet(
            QStringLiteral(
                "QPushButton { text-align: left; padding: 6px; border-radius: 6px; background: %1; }")
                .arg(picked
                        ? TahoeDesign::withOpacity(TahoeDesign::SystemColors::blue, 0.2).name(QColor::HexArgb)
                        : QStringLiteral("transparent")));
        // The red mark of the active camera at the entry's far end, after its name.
        auto* row = new QHBoxLayout(entry);
        row->setContentsMargins(6, 6, 6, 6);
        row->addStretch();
        QLabel* activeMark = StudioEditingStyle::symbol("dot.circle.fill",
            StudioEditingStyle::symbolSide(platform::FontRole::body), TahoeDesign::SystemColors::red);
        activeMark->setObjectName(QStringLiteral("activeCameraMark"));
        // Clicks on the mark fall through to the entry below it and pick the camera.
        activeMark->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(activeMark);
        // Called once for the first state and then on each change of isActive, so "Set Active"
        // updates the marks without a rebuild of the list.
        const auto mark = [entry, activeMark, camera] {
            activeMark->setVisible(camera->isActive);
            entry->setProperty("active", camera->isActive.get());
        };
        mark();
        m_cameraSubscriptions += camera->isActive.didChange.connect(entry, [mark](bool) { mark(); });
        const QUuid id = camera->id;
        connect(entry, &QPushButton::clicked, this, [this, id] { selectCamera(id); });
        // New entries go in front of the old ones still waiting for deletion, and of the stretch.
        m_listLayout->insertWidget(index++, entry);
        m_entries.append(entry);
    }
    refreshSelection();
}

// Shows either the detail or the hint, never both. Setting a field's text from code does not emit
// editingFinished, so filling the fields cannot start a commit.
void VirtualCameraDemoView::refreshSelection()
{
    const auto camera = selectedCamera();
    m_detail->setVisible(camera != nullptr);
    m_placeholder->setVisible(camera == nullptr);
    if (!camera)
        return;
    m_selectedName->setText(tr("Selected: ") + camera->name.get());
    const osg::Vec3d position = camera->node.position();
    for (int component = 0; component < 3; ++component)
        m_coordinates[component]->setText(demoCoordinateText(position[component]));
}

void VirtualCameraDemoView::commitCoordinate(int component)
{
    QLineEdit* edit = m_coordinates[component];
    const auto camera = selectedCamera();
    // Leaving a field can end an edit without a change. Without this comparison a position of
    // 2.346, shown as 2.35, would be overwritten by its rounded text.
    if (!camera || edit->text() == demoCoordinateText(camera->node.position()[component]))
        return;
    bool parsed = false;
    const double value = QLocale().toDouble(edit->text().trimmed(), &parsed);
    if (parsed && std::isfinite(value)) {
        platform::SceneNode node = camera->node;
        // The whole position is read and one component replaced, so the other two keep their full
        // precision: 3.5 typed into Y turns (0, 2, 6) into (0, 3.5, 6).
        osg::Vec3d position = node.position();
        position[component] = value;
        node.setPosition(position);
        camera->updateFromNode();
    }
    // Runs for accepted and refused text alike: the first is put into its rounded form, the second
    // replaced by the unchanged position.
    refreshSelection();
}

} // namespace tessaroy::views
