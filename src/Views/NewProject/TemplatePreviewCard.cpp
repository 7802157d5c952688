/*
 * Presents one template as a card with a gradient header, a description and a line of technical
 * details. The header is a widget of its own that paints a shared, cached picture, while the
 * symbol, name and button lie over it in its layout. The button shows only during a hover, and
 * clicking it passes the template to the callback given at construction. The card's height follows
 * from its width, which it leaves to its layout to work out.
 */
#include "Views/NewProject/TemplatePreviewCard.h"

#include "Views/Controls/SharedPicture.h"
#include "Views/Hub/HubLabel.h"
#include "Views/Hub/ProjectDetailTexts.h"
#include "Views/Style/TahoeDesign.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace tessaroy::views {

namespace {

// The gradient header: 16:9 of the width it is given.
class PreviewHeader final : public QWidget {
public:
    PreviewHeader(std::pair<QColor, QColor> colours)
        : m_colours(std::move(colours))
    {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    }
    bool hasHeightForWidth() const override { return true; }
    // Multiplying first matters, as 9 / 16 alone is 0 in integers. The division rounds down: 320
    // gives 180, and 200 gives 112 from 112.5.
    int heightForWidth(int width) const override { return width * 9 / 16; }
    QSize sizeHint() const override { return {200, 113}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // Painted once for its size and colours, then copied: the hub is made anew at each close of a
        // project, all of its cards with it.
        const QColor edge = TahoeDesign::withOpacity(palette().color(QPalette::WindowText), 0.1);
        // The key names every colour the painting uses, including the edge taken from the palette,
        // so a change of theme leads to a different picture. Size and pixel ratio are passed
        // beside it. Anything further that varies between headers has to join the key, or one card
        // could show another's picture.
        const QString key = QStringLiteral("templateHeader %1 %2 %3")
                                .arg(m_colours.first.rgba())
                                .arg(m_colours.second.rgba())
                                .arg(edge.rgba());
        const QRect bounds = rect();
        const QPixmap picture
            = sharedPicture(key, bounds.size(), devicePixelRatioF(), [&](QPainter& painter) {
                  QLinearGradient gradient(bounds.topLeft(), bounds.bottomRight());
                  gradient.setColorAt(0, m_colours.first);
                  gradient.setColorAt(1, m_colours.second);
                  QPainterPath shape;
                  // A pen one pixel wide is centred on its path. Moved in by half a pixel, the
                  // path of a 200 wide header runs from 0.5 to 199.5 and the line fills the
                  // outermost pixels; on the bounds themselves, half of it would be cut off.
                  shape.addRoundedRect(QRectF(bounds).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
                  painter.fillPath(shape, gradient);
                  painter.setPen(QPen(edge, 1));
                  painter.drawPath(shape);
              });
        QPainter(this).drawPixmap(0, 0, picture);
    }

private:
    std::pair<QColor, QColor> m_colours;
};

QLabel* whiteLabel(QLabel* label)
{
    // Replaces the label's own style sheet, if it has one, and hands the same label back so that
    // the call can wrap its creation.
    label->setStyleSheet(QStringLiteral("color: white;"));
    return label;
}

} // namespace

std::pair<QColor, QColor> TemplatePreviewCard::templateGradient(project::ProjectTemplate projectTemplate)
{
    using enum project::ProjectTemplate;
    using Colours = TahoeDesign::SystemColors;
    const QColor gray = Colours::gray, secondaryLabel = HubLabel::secondaryColour(), blue = Colours::blue,
                 purple = Colours::purple, orange = Colours::orange, red = Colours::red,
                 green = Colours::green, yellow = Colours::yellow;
    // The system colours the design table does not hold.
    const QColor cyan(50, 173, 230), pink(255, 45, 85), mint(0, 199, 190), indigo(88, 86, 214),
        teal(48, 176, 199);
    // With no default case, compilers can warn when a new template has no colours here. A value
    // outside the listed ones falls through to the final return and gets the same pair as blank.
    switch (projectTemplate) {
    case blank:
        return {gray, secondaryLabel};
    case news:
        return {blue, cyan};
    case talkShow:
        return {purple, pink};
    case podcast:
        return {orange, red};
    case gaming:
        return {green, mint};
    case concert:
        return {purple, blue};
    case productDemo:
        return {yellow, orange};
    case webinar:
        return {indigo, blue};
    case interview:
        return {teal, cyan};
    }
    return {gray, secondaryLabel};
}

TemplatePreviewCard::TemplatePreviewCard(
    project::ProjectTemplate projectTemplate, Callback onCreateFromTemplate, QWidget* parent)
    : HoverCard(parent)
    , m_template(projectTemplate)
{
    const std::string_view id = platform::rawValue(projectTemplate);
    setObjectName(
        QStringLiteral("templatePreviewCard_") + QString::fromUtf8(id.data(), qsizetype(id.size())));
    // Relies on the object name set just before. Selecting by it keeps the background and the
    // rounding off the labels inside, which are QFrames as well.
    setStyleSheet(
        QStringLiteral("QFrame#%1 { background: palette(base); border-radius: 12px; }").arg(objectName()));
    liftOnHover({TahoeDesign::withOpacity(Qt::black, 0.05), 3, 0, 0},
        {TahoeDesign::withOpacity(Qt::black, 0.1), 6, 0, 0});

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(12);
    auto* header = new PreviewHeader(templateGradient(projectTemplate));
    auto* headerContent = new QVBoxLayout(header);
    headerContent->setSpacing(8);
    // Together with the stretch after the button, this centres the content vertically in the
    // header.
    headerContent->addStretch();
    headerContent->addWidget(
        HubLabel::symbol(project::icon(projectTemplate).toStdString(), 32, Qt::white), 0, Qt::AlignHCenter);
    QLabel* name = whiteLabel(HubLabel::make(project::displayName(projectTemplate),
        platform::FontRole::headline, HubLabel::Colour::primary, QFont::Medium));
    name->setObjectName(QStringLiteral("templateName"));
    name->setAlignment(Qt::AlignHCenter);
    name->setWordWrap(true);
    headerContent->addWidget(name);
    m_useTemplate = new QPushButton(tr("Use Template"));
    m_useTemplate->setObjectName(QStringLiteral("useTemplateButton"));
    m_useTemplate->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; "
                                                "border-radius: 6px; padding: 6px 14px; }")
                                     .arg(TahoeDesign::SystemColors::accent.name()));
    // A hidden widget normally gives up its place in the layout. Keeping it stops the symbol and
    // the name from moving each time the button appears or goes.
    QSizePolicy keepRoom = m_useTemplate->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    m_useTemplate->setSizePolicy(keepRoom);
    headerContent->addWidget(m_useTemplate, 0, Qt::AlignHCenter);
    headerContent->addStretch();
    column->addWidget(header);

    auto* details = new QVBoxLayout;
    details->setSpacing(4);
    QLabel* description = HubLabel::make(
        project::description(projectTemplate), platform::FontRole::subheadline, HubLabel::Colour::secondary);
    description->setObjectName(QStringLiteral("templateDescription"));
    description->setWordWrap(true);
    // Limits the description to two lines: at a line spacing of 16 that is 32, and further text is
    // cut off.
    description->setMaximumHeight(description->fontMetrics().lineSpacing() * 2);
    details->addWidget(description);
    auto* info = new QHBoxLayout;
    info->addWidget(HubLabel::symbol("rectangle", 12, HubLabel::secondaryColour()));
    // A missing resolution leaves an empty label; the stretch after it still holds the frame rate
    // at the right edge.
    QLabel* resolution = HubLabel::make(
        ProjectDetailTexts::resolutionText(project::resolution(projectTemplate)).value_or(QString()),
        platform::FontRole::caption, HubLabel::Colour::secondary);
    resolution->setObjectName(QStringLiteral("templateResolution"));
    info->addWidget(resolution);
    info->addStretch();
    info->addWidget(HubLabel::symbol("speedometer", 12, HubLabel::secondaryColour()));
    QLabel* rate = HubLabel::make(
        ProjectDetailTexts::frameRateText(project::frameRate(projectTemplate)).value_or(QString()),
        platform::FontRole::caption, HubLabel::Colour::secondary);
    rate->setObjectName(QStringLiteral("templateFrameRate"));
    info->addWidget(rate);
    details->addLayout(info);
    column->addLayout(details);
    // A taller neighbour in the row gives its room below the details: the header keeps 16:9.
    column->addStretch();

    // The lambda owns the callback and a copy of the template, so neither depends on the
    // constructor's arguments. The callback has been moved from and must not be used below this
    // point.
    connect(m_useTemplate, &QPushButton::clicked, this,
        [callback = std::move(onCreateFromTemplate), projectTemplate] { callback(projectTemplate); });
    // Starts the card in its resting look. The button must exist by now, and as it is hidden
    // explicitly, showing the card later does not reveal it.
    hoverChanged(false);
}

int TemplatePreviewCard::heightForWidth(int width) const
{
    // The description wraps, so one fixed height would not suit all widths. The layout counts its
    // margins in: a card 224 wide leaves 200 for the content. The constructor must have set the
    // layout before this is called.
    return layout()->heightForWidth(width);
}

void TemplatePreviewCard::hoverChanged(bool hovering)
{
    m_useTemplate->setVisible(hovering);
}

} // namespace tessaroy::views
