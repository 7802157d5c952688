/*
 * Switches one row of label, bar and button between two modes: a status text with an optional
 * cancel action, and a progress bar without one. Both show calls set the bar, the button and the
 * stored callback before handing over to showText, which makes the strip visible, so nothing of
 * the previous mode stays on screen. After construction, hiding the strip is left to its owner or
 * subclass.
 */
#include "Views/Shell/ProgressStrip.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace tessaroy::views {

ProgressStrip::ProgressStrip(QWidget* parent)
    : QFrame(parent)
    , m_text(new QLabel)
    , m_bar(new QProgressBar)
    , m_cancel(new QPushButton(tr("Cancel")))
{
    setObjectName(QStringLiteral("progressStrip"));
    setFrameShape(QFrame::StyledPanel);
    // Opaque, since it may lie over the window's content.
    setAutoFillBackground(true);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 6, 12, 6);
    row->setSpacing(12);
    m_text->setObjectName(QStringLiteral("progressStripText"));
    m_text->setTextFormat(Qt::PlainText);
    row->addWidget(m_text, 1);
    m_bar->setObjectName(QStringLiteral("progressStripBar"));
    m_bar->setTextVisible(false);
    row->addWidget(m_bar);
    m_cancel->setObjectName(QStringLiteral("progressStripCancel"));
    m_cancel->setAccessibleName(tr("Cancel"));
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        if (m_onCancel)
            m_onCancel();
    });
    row->addWidget(m_cancel);
    hide();
}

void ProgressStrip::showStatus(const QString& text, std::function<void()> onCancel)
{
    m_onCancel = std::move(onCancel);
    m_bar->hide();
    m_cancel->setVisible(bool(m_onCancel));
    showText(text);
}

void ProgressStrip::showProgress(const QString& text, qsizetype done, qsizetype total)
{
    m_onCancel = {};
    m_cancel->hide();
    // A total of 0 is raised to 1, because Qt draws a range of 0 to 0 as a busy indicator. The
    // value is held inside the range, so 7 of 5 shows as 5 of 5.
    m_bar->setRange(0, int(std::max<qsizetype>(total, 1)));
    m_bar->setValue(int(std::clamp<qsizetype>(done, 0, std::max<qsizetype>(total, 1))));
    m_bar->setAccessibleName(text);
    m_bar->show();
    showText(text);
}

QString ProgressStrip::text() const
{
    return m_text->text();
}

void ProgressStrip::showText(const QString& text)
{
    m_text->setText(text);
    setAccessibleName(text);
    show();
    raise();
}

} // namespace tessaroy::views
