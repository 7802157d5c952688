// The inspector's per-kind property list, read from the object itself: a wall's screen size, the
// picture it shows and its content; a set piece's size and colour; a light's kind, intensity and
// colour; a camera's field of view and focal length.
#include "Views/StudioEditing/ObjectPropertiesView.h"

#include "Views/StudioEditing/StudioEditingStyle.h"

#include "Platform/Ui/FontRole.h"
#include "Views/Style/TahoeDesign.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <optional>
#include <vector>

namespace tessaroy::views {

namespace {

struct KindPropertyRow {
    const char* symbol;
    QString title;
    QString value;
};

// The first node of the object's own parts, depth first, that `has` accepts; the selection
// outline is no part of it.
template<typename Value>
std::optional<Value> firstInParts(const studio::StudioObject& object,
    const std::function<std::optional<Value>(const platform::SceneNode&)>& has)
{
    const auto outline = object.highlightNode();
    std::function<std::optional<Value>(const platform::SceneNode&)> search
        = [&](const platform::SceneNode& node) -> std::optional<Value> {
        if (outline && node == *outline)
            return std::nullopt;
        if (auto found = has(node))
            return found;
        for (const auto& child : node.children()) {
            if (auto found = search(child))
                return found;
        }
        return std::nullopt;
    };
    return search(object.node);
}

QString kindNumber(double value, int decimals)
{
    return QLocale().toString(value, 'f', decimals);
}

QString kindColorText(const osg::Vec4& color)
{
    return QColor::fromRgbF(color.r(), color.g(), color.b()).name().toUpper();
}

// Width × height × length of a shape as the object's scale stretches it, in metres.
QString kindSizeText(const platform::SceneShape& shape, const osg::Vec3d& scale, bool flat)
{
    QString text = kindNumber(shape.width * scale.x(), 1) + QStringLiteral(" × ")
        + kindNumber(shape.height * scale.y(), 1);
    if (!flat)
        text += QStringLiteral(" × ") + kindNumber(shape.length * scale.z(), 1);
    return text + QStringLiteral(" m");
}

const QString kindUnknown = QStringLiteral("—");

std::vector<KindPropertyRow> ledWallRows(studio::StudioObject& wall)
{
    std::vector<KindPropertyRow> rows;
    const auto screen = wall.screenNode();
    const auto geometry = screen ? screen->geometry() : std::nullopt;
    rows.push_back({"tv", QObject::tr("Screen Size"),
        geometry ? kindSizeText(geometry->shape(), wall.scale, true) : kindUnknown});
    QString picture = QObject::tr("None");
    if (geometry && !geometry->materials().empty()) {
        if (const auto& image = geometry->materials().front().diffuseImage; image && image->s() > 0)
            picture = QStringLiteral("%1×%2").arg(image->s()).arg(image->t());
    }
    rows.push_back({"photo", QObject::tr("Picture"), picture});
    rows.push_back(
        {"video", QObject::tr("Content"), studio::ledWallContentTypeName(wall.ledWallContentType)});
    return rows;
}

std::vector<KindPropertyRow> setPieceRows(const studio::StudioObject& piece)
{
    const auto geometry
        = firstInParts<platform::SceneGeometry>(piece, [](const auto& node) { return node.geometry(); });
    const bool coloured = geometry && !geometry->materials().empty();
    return {{"cube", QObject::tr("Size"),
                geometry ? kindSizeText(geometry->shape(), piece.scale, false) : kindUnknown},
        {"paintbrush", QObject::tr("Color"),
            coloured ? kindColorText(geometry->materials().front().diffuseColor) : kindUnknown}};
}

QString lightKindText(platform::SceneLight::Kind kind)
{
    switch (kind) {
    case platform::SceneLight::Kind::ambient:
        return QObject::tr("Ambient");
    case platform::SceneLight::Kind::directional:
        return QObject::tr("Directional");
    case platform::SceneLight::Kind::omni:
        return QObject::tr("Omni");
    case platform::SceneLight::Kind::spot:
        return QObject::tr("Spot");
    }
    return kindUnknown;
}

std::vector<KindPropertyRow> lightRows(const studio::StudioObject& fixture)
{
    const auto light
        = firstInParts<platform::SceneLight>(fixture, [](const auto& node) { return node.light(); });
    if (!light)
        return {};
    std::vector<KindPropertyRow> rows {{"lightbulb", QObject::tr("Type"), lightKindText(light->kind)},
        {"sun.max", QObject::tr("Intensity"), kindNumber(light->intensity, 0) + QStringLiteral(" lm")},
        {"paintpalette", QObject::tr("Color"), kindColorText(light->color)}};
    if (light->kind == platform::SceneLight::Kind::spot)
        rows.push_back(
            {"light.beacon.max", QObject::tr("Beam"), kindNumber(light->spotAngle, 0) + QStringLiteral("°")});
    return rows;
}

std::vector<KindPropertyRow> cameraRows(const studio::StudioObject& camera)
{
    const auto lens
        = firstInParts<platform::SceneCamera>(camera, [](const auto& node) { return node.camera(); });
    if (!lens)
        return {};
    return {{"camera.viewfinder", QObject::tr("FOV"), kindNumber(lens->fieldOfView, 0) + QStringLiteral("°")},
        {"focus", QObject::tr("Focal Length"), kindNumber(lens->focalLength(), 0) + QStringLiteral("mm")}};
}

std::vector<KindPropertyRow> kindPropertyRows(studio::StudioObject& object)
{
    switch (object.type.get()) {
    case studio::StudioTool::ledWall:
        return ledWallRows(object);
    case studio::StudioTool::camera:
        return cameraRows(object);
    case studio::StudioTool::setPiece:
        return setPieceRows(object);
    case studio::StudioTool::light:
        return lightRows(object);
    case studio::StudioTool::select:
    case studio::StudioTool::staging:
        break;
    }
    return {};
}

QWidget* kindPropertyRowWidget(const KindPropertyRow& row)
{
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("propertyRow"));
    box->setAttribute(Qt::WA_StyledBackground);
    box->setStyleSheet(
        QStringLiteral("#propertyRow { background: %1; border-radius: 4px; }")
            .arg(TahoeDesign::withOpacity(TahoeDesign::SystemColors::gray, 0.1).name(QColor::HexArgb)));
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->setSpacing(8);
    auto* symbol = StudioEditingStyle::symbol(row.symbol,
        StudioEditingStyle::symbolSide(platform::FontRole::caption), TahoeDesign::Colors::secondaryText);
    symbol->setFixedWidth(16);
    layout->addWidget(symbol);
    auto* title = new QLabel(row.title);
    title->setFont(platform::font(platform::FontRole::caption));
    layout->addWidget(title);
    layout->addStretch();
    auto* value = new QLabel(row.value);
    value->setObjectName(QStringLiteral("propertyValue"));
    value->setFont(platform::monospacedFont(platform::FontRole::caption));
    StudioEditingStyle::setSecondaryText(value);
    layout->addWidget(value);
    return box;
}

} // namespace

QWidget* ObjectPropertiesView::makeTypeSpecificProperties()
{
    auto* section = new QWidget;
    section->setObjectName(QStringLiteral("typeSpecificProperties"));
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(16, 0, 16, 0);
    column->setSpacing(16);
    const studio::StudioTool kind = m_object->type;
    column->addWidget(StudioEditingStyle::sectionHeader(studio::studioToolName(kind) + tr(" Properties"),
        studio::studioToolIcon(kind).toLatin1().constData()));
    const auto rows = kindPropertyRows(*m_object);
    if (rows.empty()) {
        auto* note = new QLabel(tr("No advanced properties available"));
        note->setFont(platform::font(platform::FontRole::caption));
        StudioEditingStyle::setSecondaryText(note);
        column->addWidget(note);
        return section;
    }
    auto* list = new QVBoxLayout;
    list->setSpacing(8);
    for (const KindPropertyRow& row : rows)
        list->addWidget(kindPropertyRowWidget(row));
    column->addLayout(list);
    return section;
}

} // namespace tessaroy::views
