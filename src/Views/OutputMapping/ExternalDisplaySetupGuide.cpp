/*
 * Builds a window of five numbered step cards and keeps the changing ones current. The constructor
 * lays out everything once and stores the labels, list and buttons that change later. refresh()
 * fills them from the display manager, at the end of construction and again after the manager
 * announces a change; it throws the display rows away and rebuilds them on each pass. Starting
 * output, from a row or from the footer, goes through the manager and closes the guide.
 */
#include "Views/OutputMapping/ExternalDisplaySetupGuide.h"

#include "Platform/Ui/FontRole.h"
#include "Platform/Ui/SymbolIcon.h"

#include "Views/OutputMapping/PanelSectionParts.h"
#include "Views/Shell/WindowGeometry.h"
#include "Views/Style/TahoeDesign.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tessaroy::views {

namespace {

// Wraps by default; callers whose text has to stay on one line switch that off afterwards.
QLabel* guideText(const QString& text, const QString& style = {})
{
    auto* label = new QLabel(text);
    label->setAccessibleName(text);
    label->setWordWrap(true);
    label->setStyleSheet(style);
    return label;
}

// Descriptions and details in the secondary colour, readable on the window.
QLabel* guideDetail(const QString& text)
{
    // The colour is worked out from the label's own palette, so the label has to exist before its
    // style can be set.
    QLabel* label = guideText(text);
    label->setStyleSheet(colorStyle(secondaryTextColor(label->palette())));
    return label;
}

QLabel* guideBadge(const QString& text)
{
    // The arguments fill %1 to %4 in order: the text colour as a hex name, then red, green and
    // blue for the same colour at 0.1 opacity behind it.
    const QColor blue = TahoeDesign::SystemColors::blue;
    auto* badge = guideText(text,
        QStringLiteral("color: %1; background: rgba(%2, %3, %4, 0.1); border-radius: 4px; padding: 2px 6px;")
            .arg(blue.name())
            .arg(blue.red())
            .arg(blue.green())
            .arg(blue.blue()));
    badge->setFont(platform::font(platform::FontRole::caption));
    badge->setWordWrap(false);
    return badge;
}

} // namespace

// refresh() has to come last: it writes to status_, lastScan_, displayList_, displayStep_ and
// start_ without null checks, and these are made along the way, the first two inside
// makeScanContent().
ExternalDisplaySetupGuide::ExternalDisplaySetupGuide(
    output::ExternalDisplayManager& externalDisplayManager, QWidget* parent)
    : QWidget(parent)
    , displays_(externalDisplayManager)
{
    setObjectName(QStringLiteral("externalDisplaySetupGuide"));
    setWindowTitle(tr("External Display Setup"));
    setAccessibleName(tr("External Display Setup"));
    WindowGeometry::adopt(*this, QStringLiteral("externalDisplaySetup"), defaultSize);
    auto* column = new QVBoxLayout(this);
    column->setSpacing(20);

    auto* header = new QHBoxLayout;
    auto* symbol = new QLabel;
    symbol->setObjectName(QStringLiteral("guideSymbol"));
    const int side = QFontMetrics(platform::font(platform::FontRole::largeTitle)).height();
    symbol->setPixmap(platform::SymbolIcon::tinted(
        "tv.and.hifispeaker", QSize(side, side), TahoeDesign::SystemColors::blue, devicePixelRatioF()));
    header->addWidget(symbol);
    auto* titles = new QVBoxLayout;
    auto* title = guideText(tr("External Display Setup"));
    QFont titleFont = platform::font(platform::FontRole::title);
    titleFont.setWeight(QFont::Bold);
    title->setFont(titleFont);
    titles->addWidget(title);
    titles->addWidget(guideDetail(tr("Configure your external displays for live output")));
    header->addLayout(titles, 1);
    column->addLayout(header);

    auto* scroll = new QScrollArea;
    // Lets the cards take the scroll area's width, so their texts wrap instead of widening the
    // page.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* cards = new QWidget;
    auto* stack = new QVBoxLayout(cards);
    stack->setSpacing(16);
    stack->addWidget(makeStep(QStringLiteral("1"), tr("Connect External Display"),
        tr("Connect your external monitor, projector, or capture device to your computer."),
        "cable.connector", TahoeDesign::SystemColors::blue,
        makeLines({tr("• Use HDMI, DisplayPort, USB-C, or Thunderbolt"),
                      tr("• Ensure display is powered on and recognized by the system"),
                      tr("• Check the system's display settings if needed")},
            false)));
    stack->addWidget(makeStep(QStringLiteral("2"), tr("Detect Display"),
        tr("Tessaroy scans for connected displays every 10 seconds and whenever the screens change."),
        "magnifyingglass.circle", TahoeDesign::SystemColors::green, makeScanContent()));
    auto* list = new QWidget;
    displayList_ = new QVBoxLayout(list);
    displayList_->setContentsMargins(0, 0, 0, 0);
    displayList_->setSpacing(8);
    // Kept because refresh() hides the whole step when the list of displays is empty. The rows are
    // added there too; the list has none yet.
    displayStep_
        = makeStep(QStringLiteral("3"), tr("Available Displays"), tr("Choose from your connected displays:"),
            "list.bullet.rectangle", TahoeDesign::SystemColors::purple, list);
    stack->addWidget(displayStep_);
    stack->addWidget(makeStep(QStringLiteral("4"), tr("Configure Output Mapping"),
        tr("Adjust how your video content appears on the external display."), "rectangle.resize",
        TahoeDesign::SystemColors::orange, makeOptionsContent()));
    stack->addWidget(makeStep(QStringLiteral("5"), tr("Tips & Best Practices"),
        tr("Get the best results from your external display setup."), "lightbulb",
        TahoeDesign::SystemColors::yellow,
        makeLines({tr("Use high-refresh displays (60Hz+) for smooth video output"),
                      tr("Match color profiles between displays for consistent colors"),
                      tr("Test your setup before important events or streams"),
                      tr("Save mapping presets for different display configurations"),
                      tr("Watch the Update Rate under Performance in the Output Mapping section")},
            true)));
    stack->addStretch();
    // The scroll area needs the cards' layout to be in place before it takes the widget.
    scroll->setWidget(cards);
    column->addWidget(scroll, 1);

    auto* footer = new QHBoxLayout;
    close_ = panelButton(tr("Close Guide"), QStringLiteral("guideClose"));
    connect(close_, &QPushButton::clicked, this, [this] { close(); });
    footer->addWidget(close_);
    footer->addStretch();
    start_ = panelButton(tr("Start Using External Display"), QStringLiteral("guideStart"));
    start_->setDefault(true);
    connect(start_, &QPushButton::clicked, this, [this] {
        // Asked again at the click: the list may have changed since it was drawn.
        const std::vector<output::DisplayInfo> external = displays_.getExternalDisplays();
        // The first external display is taken; with none left, the click just closes the guide.
        if (!external.empty())
            displays_.startFullScreenOutput(external.front());
        close();
    });
    footer->addWidget(start_);
    column->addLayout(footer);

    // refresh() must not be called directly here: the change may come from a click on a row's
    // button, and the call would delete that button while its signal is still being delivered.
    subscriptions_ += displays_.objectWillChange.connect(this, [this] { refreshSoon_.request(); });
    refresh();
}

// The card takes over content. Besides the badge, number "3" gives the object name guideStep3, the
// accessible name "3. Available Displays" and the property shownSteps() reads. Cards join steps_
// in call order, so the calls must follow the numbers for shownSteps() to list them in order.
QWidget* ExternalDisplaySetupGuide::makeStep(const QString& number, const QString& title,
    const QString& description, const char* symbolName, const QColor& colour, QWidget* content)
{
    auto* card = new QWidget;
    card->setObjectName(QStringLiteral("guideStep") + number);
    card->setAccessibleName(number + QStringLiteral(". ") + title);
    card->setProperty("stepNumber", number);
    card->setAutoFillBackground(true);
    card->setBackgroundRole(QPalette::AlternateBase);
    auto* column = new QVBoxLayout(card);
    column->setSpacing(12);
    auto* titleRow = new QHBoxLayout;
    auto* badge = guideText(number);
    // Half of 28 is the 14-pixel radius in the style below, which makes the badge a circle; change
    // both together.
    badge->setFixedSize(28, 28);
    badge->setAlignment(Qt::AlignCenter);
    badge->setFont(platform::font(platform::FontRole::headline, QFont::Bold));
    badge->setStyleSheet(
        QStringLiteral("color: white; border-radius: 14px; background: %1;").arg(colour.name()));
    titleRow->addWidget(badge);
    auto* symbol = new QLabel;
    symbol->setObjectName(QStringLiteral("guideStepSymbol"));
    const int side = QFontMetrics(platform::font(platform::FontRole::title2)).height();
    symbol->setPixmap(
        platform::SymbolIcon::tinted(symbolName, QSize(side, side), colour, devicePixelRatioF()));
    titleRow->addWidget(symbol);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto* heading = guideText(title);
    heading->setFont(platform::font(platform::FontRole::headline, QFont::DemiBold));
    titles->addWidget(heading);
    titles->addWidget(guideDetail(description));
    titleRow->addLayout(titles, 1);
    column->addLayout(titleRow);
    // Indents the content past the badge. This margin belongs to the widget and adds to that of
    // the layout inside it.
    content->setContentsMargins(44, 0, 0, 0);
    column->addWidget(content);
    steps_.append(card);
    return card;
}

// Both value labels start empty; their text is written in refresh(), so this has to run before it.
QWidget* ExternalDisplaySetupGuide::makeScanContent()
{
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(4);
    lines->addWidget(guideDetail(tr("Current Status:")));
    status_ = guideText(QString(), "font-weight: 500;");
    status_->setObjectName(QStringLiteral("guideConnectionStatus"));
    status_->setWordWrap(false);
    lines->addWidget(status_);
    lastScan_ = guideDetail(QString());
    lastScan_->setObjectName(QStringLiteral("guideLastScan"));
    lines->addWidget(lastScan_);
    row->addLayout(lines);
    row->addStretch();
    refresh_ = panelButton(tr("Refresh Now"), QStringLiteral("guideRefresh"));
    // Asks for a scan and changes no label itself; new values reach the screen through the
    // subscription and refresh().
    connect(refresh_, &QPushButton::clicked, this, [this] { displays_.refreshDisplays(); });
    row->addWidget(refresh_);
    return content;
}

QWidget* ExternalDisplaySetupGuide::makeOptionsContent()
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setSpacing(8);
    column->addWidget(guideText(tr("Available Options:"), "font-weight: 500;"));
    // The badges are plain labels that name features; they take no clicks.
    const QStringList rows[] = {{tr("Position & Scale"), tr("Rotation"), tr("Opacity")},
        {tr("Presets"), tr("Visual Editor"), tr("Live Preview")}};
    for (const QStringList& tags : rows) {
        auto* row = new QHBoxLayout;
        row->setSpacing(16);
        for (const QString& tag : tags)
            row->addWidget(guideBadge(tag));
        row->addStretch();
        column->addLayout(row);
    }
    return content;
}

// With asTips the bullet is a label of its own, held at the top, so wrapped lines stay clear of
// it. Without it the lines bring a bullet in their own text, as those of step 1 do.
QWidget* ExternalDisplaySetupGuide::makeLines(const QStringList& lines, bool asTips)
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setSpacing(8);
    for (const QString& line : lines) {
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        if (asTips)
            row->addWidget(
                guideText(QStringLiteral("•"),
                    colorStyle(TahoeDesign::SystemColors::yellow) + QStringLiteral(" font-weight: bold;")),
                0, Qt::AlignTop);
        row->addWidget(guideDetail(line), 1);
        column->addLayout(row);
    }
    return content;
}

void ExternalDisplaySetupGuide::startOn(const output::DisplayInfo& display)
{
    displays_.startFullScreenOutput(display);
    close();
}

// isHidden() tells whether a card itself was hidden, while isVisible() would be false for all
// cards until the guide is on screen. With no displays found the result is 1, 2, 4, 5.
QStringList ExternalDisplaySetupGuide::shownSteps() const
{
    QStringList numbers;
    for (const QWidget* step : steps_)
        if (!step->isHidden())
            numbers.append(step->property("stepNumber").toString());
    return numbers;
}

void ExternalDisplaySetupGuide::refresh()
{
    setPanelText(status_, displays_.displayConnectionStatus);
    // The locale's time with seconds, without the zone its long form adds.
    const QLocale locale;
    // In Qt's time formats t stands for the zone: "h:mm:ss AP t" loses it and, once trimmed, reads
    // "h:mm:ss AP".
    QString format = locale.timeFormat(QLocale::LongFormat);
    format.remove(u't');
    setPanelText(lastScan_,
        tr("Last scan: ") + locale.toString(displays_.lastScanTime->toLocalTime().time(), format.trimmed()));
    // Deleting a row also takes it out of displayList_ and destroys its button, so both lists are
    // cleared with it; a stale pointer left in displayRows_ would be deleted twice on the next
    // pass.
    qDeleteAll(displayRows_);
    displayRows_.clear();
    useButtons_.clear();
    const std::vector<output::DisplayInfo>& displays = displays_.availableDisplays.get();
    for (const output::DisplayInfo& display : displays) {
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("guideDisplayRow"));
        row->setAccessibleName(display.name);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 4, 0, 4);
        auto* dot = guideText(QStringLiteral("●"));
        dot->setStyleSheet(QStringLiteral("color: %1;").arg(display.statusColor().name()));
        // The dot tells the state by colour alone, so its accessible name says it in words.
        dot->setAccessibleName(display.isActive ? tr("Active") : tr("Inactive"));
        line->addWidget(dot);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(guideText(display.name, "font-weight: 500;"));
        texts->addWidget(
            guideDetail(display.displayDescription() + QStringLiteral(" • ") + display.colorSpace));
        line->addLayout(texts, 1);
        // The main display gets a badge and no button even when active; an inactive one that is
        // not main gets neither.
        if (display.isMain) {
            line->addWidget(guideBadge(tr("Main")));
        } else if (display.isActive) {
            auto* use = panelButton(tr("Use This Display"), QStringLiteral("guideUseDisplay"));
            use->setAccessibleName(tr("Use %1").arg(display.name));
            // display is captured by value, since the loop's reference points into the manager's
            // list, which may change before the click.
            connect(use, &QPushButton::clicked, this, [this, display] { startOn(display); });
            line->addWidget(use);
            useButtons_.append(use);
        }
        displayList_->addWidget(row);
        displayRows_.append(row);
    }
    // Two separate conditions: when the list holds displays but none is external, the step shows
    // while the start button is hidden.
    displayStep_->setVisible(!displays.empty());
    start_->setVisible(!displays_.getExternalDisplays().empty());
}

} // namespace tessaroy::views
