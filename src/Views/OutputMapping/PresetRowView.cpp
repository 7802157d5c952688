/*
 * Builds the widgets of one preset row once and refills them in place whenever the row is given
 * other values. Two paths change its look: setValues writes what depends on the preset, and
 * paintCaptions redraws what depends on the list's highlight and outline. Labels without text are
 * hidden, and that hidden state is what the label getters report. Presses on the row go out as a
 * signal, while the button and the menu entries run the actions held at that moment.
 */
#include "Views/OutputMapping/PresetRowView.h"

#include "Views/OutputMapping/PanelSectionParts.h"
#include "Views/OutputMapping/PresetFigures.h"
#include "Views/OutputMapping/PresetThumbnail.h"
#include "Views/OutputMapping/PresetsFileNote.h"
#include "Views/Style/TahoeDesign.h"

#include "Platform/Ui/FontRole.h"
#include "Platform/Ui/SymbolIcon.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace tessaroy::views {

namespace {

// The label starts without a parent; the layout it is added to hands it to the row, which then
// owns it.
QLabel* presetRowCaption(platform::FontRole role)
{
    auto* label = new QLabel;
    label->setFont(platform::font(role));
    return label;
}

// Empty text hides the label, so it takes no room in its layout and descriptionLabel and
// geometryLabels leave it out.
void setCaption(QLabel& label, const QString& text)
{
    label.setText(text);
    label.setAccessibleName(text);
    label.setVisible(!text.isEmpty());
}

// A symbol as tall as the text of `font`, in one colour.
QPixmap presetRowSymbol(const char* symbolName, const QFont& font, const QColor& colour, qreal pixelRatio)
{
    const int side = QFontMetrics(font).height();
    return platform::SymbolIcon::tinted(symbolName, QSize(side, side), colour, pixelRatio);
}

// An action may be left unset: calling an empty std::function would throw, so the control then
// does nothing.
void runAction(const std::function<void()>& action)
{
    if (action)
        action();
}

// The order is shared with geometry_ and geometrySymbols_: 0 is the position, 1 the size, 2 the
// rotation. setValues and paintCaptions index all three by it, so a change here has to be made
// there too.
constexpr const char* geometrySymbolNames[] = {"location", "aspectratio", "rotate.right"};
const QColor presetBlue = TahoeDesign::SystemColors::blue;

} // namespace

// Creates every widget first and fills them last, because setValues and paintCaptions use all of
// them without a null check.
PresetRowView::PresetRowView(const output::OutputMappingPreset& preset, bool isSelected, bool isUnsaved,
    Actions actions, QWidget* parent)
    : QWidget(parent)
    , actions_(std::move(actions))
{
    setObjectName(QStringLiteral("presetRow"));
    // A QWidget subclass does not draw a style sheet's background without this attribute, so the
    // highlight and the outline from paintCaptions would not appear.
    setAttribute(Qt::WA_StyledBackground);
    auto* row = new QHBoxLayout(this);
    row->setSpacing(12);
    row->setContentsMargins(6, 4, 6, 4);
    thumbnail_ = new PresetThumbnail(preset.mapping);
    row->addWidget(thumbnail_);

    auto* info = new QVBoxLayout;
    info->setSpacing(4);
    auto* nameLine = new QHBoxLayout;
    name_ = presetRowCaption(platform::FontRole::headline);
    name_->setObjectName(QStringLiteral("presetName"));
    nameLine->addWidget(name_);
    check_ = new QLabel;
    check_->setObjectName(QStringLiteral("presetSelectedMark"));
    check_->setAccessibleName(tr("Selected preset"));
    check_->setProperty("symbolName", QStringLiteral("checkmark.circle.fill"));
    // Drawn once, as its blue does not depend on the row's background; the symbols that do are
    // redrawn in paintCaptions.
    check_->setPixmap(presetRowSymbol("checkmark.circle.fill", platform::font(platform::FontRole::caption),
        presetBlue, devicePixelRatioF()));
    nameLine->addWidget(check_);
    unsaved_ = new QLabel(tr("Not saved"));
    unsaved_->setObjectName(QStringLiteral("presetUnsavedMark"));
    unsaved_->setAccessibleName(unsaved_->text());
    unsaved_->setToolTip(PresetsFileNote::unsavedToolTip());
    nameLine->addWidget(unsaved_);
    nameLine->addStretch();
    info->addLayout(nameLine);
    description_ = presetRowCaption(platform::FontRole::caption);
    description_->setObjectName(QStringLiteral("presetDescription"));
    description_->setWordWrap(true);
    // Room for two lines at most: with a line spacing of 15 the label stops at 30, so a long
    // description cannot stretch the row.
    description_->setMaximumHeight(description_->fontMetrics().lineSpacing() * 2);
    info->addWidget(description_);
    auto* geometryLine = new QHBoxLayout;
    geometryLine->setSpacing(8);
    for (const char* symbolName : geometrySymbolNames) {
        auto* label = new QHBoxLayout;
        label->setSpacing(2);
        geometrySymbols_.append(new QLabel);
        geometrySymbols_.back()->setProperty("symbolName", QString::fromLatin1(symbolName));
        geometry_.append(presetRowCaption(platform::FontRole::caption2));
        label->addWidget(geometrySymbols_.back());
        label->addWidget(geometry_.back());
        geometryLine->addLayout(label);
    }
    geometryLine->addStretch();
    info->addLayout(geometryLine);
    // The stretch of 1 gives the texts all spare width, which keeps the buttons at the row's far
    // edge.
    row->addLayout(info, 1);

    apply_ = new QPushButton(tr("Apply"));
    apply_->setObjectName(QStringLiteral("presetApply"));
    apply_->setFlat(true);
    // Looks up actions_ at the click and not now, so setActions takes effect without connecting
    // anew. The menu entries below do the same.
    connect(apply_, &QPushButton::clicked, this, [this] { runAction(actions_.onApply); });
    more_ = new QToolButton;
    more_->setObjectName(QStringLiteral("presetActions"));
    more_->setProperty("symbolName", QStringLiteral("ellipsis"));
    more_->setToolTip(tr("Edit, duplicate or delete"));
    more_->setAutoRaise(true);
    more_->setPopupMode(QToolButton::InstantPopup);
    more_->setFixedWidth(20);
    // Parented to the button because setMenu does not take ownership.
    menu_ = new QMenu(more_);
    menu_->addAction(tr("Edit"), this, [this] { runAction(actions_.onEdit); });
    menu_->addAction(tr("Duplicate"), this, [this] { runAction(actions_.onDuplicate); });
    menu_->addSeparator();
    menu_->addAction(tr("Delete"), this, [this] { runAction(actions_.onDelete); });
    more_->setMenu(menu_);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(4);
    buttons->addWidget(apply_);
    buttons->addWidget(more_);
    row->addLayout(buttons);
    setValues(preset, isSelected, isUnsaved);
    paintCaptions();
}

// Refills the row for the same or another preset. The actions, the list highlight and the outline
// stay as they were, so whoever reuses the row for another preset sets those separately.
void PresetRowView::setValues(const output::OutputMappingPreset& preset, bool isSelected, bool isUnsaved)
{
    presetId_ = preset.id;
    setAccessibleName(preset.name);
    thumbnail_->setMapping(preset.mapping);
    name_->setText(preset.name);
    name_->setAccessibleName(preset.name);
    QFont headline = platform::font(platform::FontRole::headline);
    headline.setWeight(isSelected ? QFont::DemiBold : QFont::Medium);
    // Skips an unchanged font, sparing the row a new layout each time it is refilled.
    if (headline != name_->font())
        name_->setFont(headline);
    check_->setVisible(isSelected);
    unsaved_->setVisible(isUnsaved);
    setCaption(*description_, preset.description.value_or(QString()));
    setCaption(
        *geometry_[0], QStringLiteral("Pos: ") + presetPositionFigures(preset.mapping, QStringLiteral(", ")));
    setCaption(*geometry_[1], QStringLiteral("Size: ") + presetSizeFigures(preset.mapping));
    // A rotation of 0 gives an empty text, which hides the caption; any other value shows its
    // figure.
    setCaption(
        *geometry_[2], preset.mapping.rotation != 0 ? presetRotationFigure(preset.mapping) : QString());
    // Asks isHidden because isVisible is also false while the row's window is not yet shown, which
    // would hide the symbol of a turned mapping during construction.
    geometrySymbols_[2]->setVisible(!geometry_[2]->isHidden());
    apply_->setAccessibleName(tr("Apply %1").arg(preset.name));
    more_->setAccessibleName(tr("Actions for %1").arg(preset.name));
}

QLabel* PresetRowView::descriptionLabel() const
{
    return description_->isHidden() ? nullptr : description_;
}

QList<QLabel*> PresetRowView::geometryLabels() const
{
    QList<QLabel*> shown;
    for (QLabel* label : geometry_)
        if (!label->isHidden())
            shown.append(label);
    return shown;
}

// Returns early when nothing changes, since paintCaptions sets several style sheets and redraws
// the symbols.
void PresetRowView::setListSelected(bool selected)
{
    if (selected == listSelected_)
        return;
    listSelected_ = selected;
    paintCaptions();
}

void PresetRowView::setListCurrent(bool current)
{
    if (current == listCurrent_)
        return;
    listCurrent_ = current;
    paintCaptions();
}

// Every text of the row reads as an enabled entry on the row's background, selected or not: the
// secondary texts in the readable secondary colour, never a disabled-looking grey.
void PresetRowView::paintCaptions()
{
    // The application's colours: the row's own palette carries the background its style sheet gives it.
    const QPalette colours = QApplication::palette(this);
    const QColor background = listSelected_
        ? TahoeDesign::withOpacity(colours.color(QPalette::Highlight), 0.18)
        : QColor(Qt::transparent);
    const QColor outline = listCurrent_ ? colours.color(QPalette::Highlight) : QColor(Qt::transparent);
    // The border is 1px wide even when transparent, so moving the outline to another row shifts no
    // content. The object name in the selector keeps the box off the child labels.
    setStyleSheet(
        QStringLiteral("QWidget#presetRow { background: %1; border: 1px solid %2; border-radius: 6px; }")
            .arg(background.name(QColor::HexArgb), outline.name(QColor::HexArgb)));
    QPalette onRow = colours;
    // The highlight is translucent, so it is laid over the window colour first; the text colours
    // below are then chosen against the colour the operator sees.
    onRow.setColor(QPalette::Window, TahoeDesign::over(background, colours.color(QPalette::Window)));
    const QColor secondaryColour = secondaryTextColor(onRow);
    const QString secondary = colorStyle(secondaryColour);
    description_->setStyleSheet(secondary);
    for (QLabel* label : geometry_)
        label->setStyleSheet(secondary);
    // A style sheet's text colour does not reach a pixmap, so the symbols are redrawn in the
    // captions' colour, each sized by the font of the caption beside it.
    for (qsizetype part = 0; part < geometrySymbols_.size(); ++part)
        geometrySymbols_[part]->setPixmap(presetRowSymbol(
            geometrySymbolNames[part], geometry_[part]->font(), secondaryColour, devicePixelRatioF()));
    const int menuSide = QFontMetrics(platform::font(platform::FontRole::body)).height();
    more_->setIcon(platform::SymbolIcon::tinted(
        "ellipsis", QSize(menuSide, menuSide), secondaryColour, devicePixelRatioF()));
    unsaved_->setStyleSheet(colorStyle(readableTextColor(QColor(0xff, 0x9f, 0x0a), onRow)));
    apply_->setStyleSheet(colorStyle(readableTextColor(presetBlue, onRow)));
}

// Reached by presses on the row's bare area and on its labels, which pass them up. The buttons
// take their own presses, so using "Apply" or the menu does not select the row.
void PresetRowView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        Q_EMIT pressed(event->modifiers());
    QWidget::mousePressEvent(event);
}

} // namespace tessaroy::views
