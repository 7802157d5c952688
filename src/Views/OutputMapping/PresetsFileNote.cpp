/*
 * Joins the manager's notice about the presets file and its last save failure into one label,
 * rebuilt whole whenever either changes.
 */
#include "Views/OutputMapping/PresetsFileNote.h"

#include "Views/OutputMapping/PanelSectionParts.h"

#include <QStringList>

namespace tessaroy::views {

PresetsFileNote::PresetsFileNote(output::OutputMappingManager& mappingManager, QWidget* parent)
    : QLabel(parent)
    , mappingManager_(mappingManager)
{
    setObjectName(QStringLiteral("presetsFileNote"));
    setWordWrap(true);
    // The messages carry text from elsewhere, such as paths; left to detect the format, QLabel
    // could take a "<" in them for markup.
    setTextFormat(Qt::PlainText);
    setStyleSheet(colorStyle(readableTextColor(QColor(0xff, 0x9f, 0x0a), palette())));
    const auto follow = [this](const auto&) { showState(); };
    subscriptions_ += mappingManager_.presetsFileNotice.didChange.connect(this, follow);
    subscriptions_ += mappingManager_.presetsSaveFailure.didChange.connect(this, follow);
    // The connections report later changes, so what the manager already holds is read here.
    showState();
}

QString PresetsFileNote::unsavedToolTip()
{
    return tr("Not saved: the presets file does not hold this preset");
}

void PresetsFileNote::showState()
{
    QStringList lines;
    if (const std::optional<QString>& notice = mappingManager_.presetsFileNotice.get())
        lines.append(*notice);
    if (const std::optional<QString>& failure = mappingManager_.presetsSaveFailure.get())
        lines.append(tr("The presets could not be saved: %1. Presets marked as not saved are lost when "
                        "Tessaroy quits.")
                         .arg(*failure));
    // The notice comes first, the failure on a new line below; with neither, the text is empty and
    // the label hides.
    const QString text = lines.join(QLatin1Char('\n'));
    setWrappingPanelText(this, text);
    setVisible(!text.isEmpty());
}

} // namespace tessaroy::views
