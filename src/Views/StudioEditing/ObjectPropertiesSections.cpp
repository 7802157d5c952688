// The inspector's per-kind property list: constant sample values of each kind and one button
// that only notes its request on the console.
#include "Views/StudioEditing/ObjectPropertiesView.h"

#include "Views/StudioEditing/StudioEditingStyle.h"

#include "Platform/Log/Console.h"
#include "Platform/Ui/FontRole.h"
#include "Views/Style/TahoeDesign.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>

namespace tessaroy::views {

namespace {

struct KindPropertyRow {
    const char* symbol;
    const char* title;
    const char* value;
};

struct KindPropertyList {
    KindPropertyRow rows[3];
    const char* buttonTitle;
    const char* consoleText;
};

std::optional<KindPropertyList> kindPropertyList(studio::StudioTool kind)
{
    switch (kind) {
    case studio::StudioTool::ledWall:
        return KindPropertyList {{{"tv", "Resolution", "1920×1080"}, {"light.max", "Brightness", "5000 nits"},
                                     {"grid", "Pixel Pitch", "2.5mm"}},
            "Configure Display Settings", "Opening LED wall configuration for "};
    case studio::StudioTool::camera:
        return KindPropertyList {{{"camera.viewfinder", "FOV", "60°"}, {"focus", "Focal Length", "50mm"},
                                     {"aspectratio", "Aspect", "16:9"}},
            "Camera Settings", "Opening camera settings for "};
    case studio::StudioTool::setPiece:
        return KindPropertyList {{{"cube", "Material", "Default"}, {"paintbrush", "Color", "Gray"},
                                     {"weight", "Physics", "Static"}},
            "Material Editor", "Opening material editor for "};
    case studio::StudioTool::light:
        return KindPropertyList {{{"lightbulb", "Type", "Directional"}, {"sun.max", "Intensity", "1000 lm"},
                                     {"thermometer", "Temperature", "5600K"}},
            "Lighting Controls", "Opening lighting controls for "};
    case studio::StudioTool::select:
    case studio::StudioTool::staging:
        break;
    }
    return std::nullopt;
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
    auto* symbol = StudioEditingStyle::symbol(row.symbol, 12);
    symbol->setFixedWidth(16);
    layout->addWidget(symbol);
    auto* title = new QLabel(QString::fromUtf8(row.title));
    title->setFont(platform::font(platform::FontRole::caption));
    layout->addWidget(title);
    layout->addStretch();
    auto* value = new QLabel(QString::fromUtf8(row.value));
    value->setFont(platform::monospacedFont(platform::FontRole::caption));
    StudioEditingStyle::setTextColor(value, StudioEditingStyle::secondaryTextColor(value));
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
    const auto list = kindPropertyList(kind);
    if (!list) {
        auto* note = new QLabel(tr("No advanced properties available"));
        note->setFont(platform::font(platform::FontRole::caption));
        StudioEditingStyle::setTextColor(note, StudioEditingStyle::secondaryTextColor(note));
        column->addWidget(note);
        return section;
    }
    auto* rows = new QVBoxLayout;
    rows->setSpacing(8);
    for (const KindPropertyRow& row : list->rows)
        rows->addWidget(kindPropertyRowWidget(row));
    auto* button = new QPushButton(QString::fromUtf8(list->buttonTitle));
    button->setObjectName(QStringLiteral("kindSettingsButton"));
    button->setStyleSheet(
        QStringLiteral("QPushButton { padding: 6px 12px; border-radius: 6px; background: %1; color: %2; }")
            .arg(TahoeDesign::withOpacity(TahoeDesign::SystemColors::blue, 0.1).name(QColor::HexArgb),
                TahoeDesign::SystemColors::blue.name()));
    const QString consoleText = QString::fromUtf8(list->consoleText);
    connect(button, &QPushButton::clicked, this,
        [this, consoleText] { platform::console(consoleText + m_object->name.get()); });
    rows->addWidget(button, 0, Qt::AlignLeft);
    column->addLayout(rows);
    return section;
}

} // namespace tessaroy::views
