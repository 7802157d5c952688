/*
 * Builds the form and ties its two fields to two stores. The URL goes straight to the settings,
 * read and written synchronously. The key goes through coroutines: the constructor ends by
 * starting the read, which fills and unlocks the field when it resumes, and each edit starts a
 * write of its own. Both paths share one error label.
 */
#include "Views/Main/SettingsView.h"

#include "Platform/Settings/UserDefaults.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace tessaroy::views {

SettingsView::SettingsView(std::shared_ptr<platform::SecretStore> secrets, platform::UserDefaults& defaults, QWidget* parent)
    : QWidget(parent)
    , m_defaults(defaults)
    , m_keys(std::move(secrets), defaults)
{
    setObjectName(QStringLiteral("streamingSettings"));
    setMinimumSize(400, 200);
    auto* column = new QVBoxLayout(this);
    auto* section = new QGroupBox(tr("Streaming Configuration"));
    auto* form = new QFormLayout(section);
    form->setLabelAlignment(Qt::AlignRight);
    m_url = new QLineEdit(m_defaults.string(rtmpURLKey));
    m_url->setObjectName(QStringLiteral("rtmpURLField"));
    m_url->setAccessibleName(tr("RTMP URL:"));
    m_url->setPlaceholderText(QStringLiteral("rtmp://…"));
    form->addRow(tr("RTMP URL:"), m_url);
    m_key = new QLineEdit;
    m_key->setObjectName(QStringLiteral("streamKeySettingField"));
    m_key->setAccessibleName(tr("Stream Key:"));
    m_key->setEchoMode(QLineEdit::Password);
    m_key->setPlaceholderText(QStringLiteral("yourStreamName"));
    // Locked until loadKey() resumes: a key typed earlier would be overwritten by the stored one
    // as it arrives.
    m_key->setEnabled(false);
    form->addRow(tr("Stream Key:"), m_key);
    column->addWidget(section);
    m_error = new QLabel;
    m_error->setObjectName(QStringLiteral("streamKeyError"));
    m_error->setWordWrap(true);
    m_error->hide();
    column->addWidget(m_error);
    column->addStretch();

    connect(m_url, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_defaults.setValue(rtmpURLKey, text);
        m_defaults.sync();
    });
    // textEdited fires for the user's typing but not for setText(), so filling in the loaded key
    // does not write it back.
    connect(m_key, &QLineEdit::textEdited, this, [this](const QString& text) { storeKey(text); });
    loadKey();
}

QCoro::Task<void> SettingsView::loadKey()
{
    QPointer<SettingsView> self(this);
    auto key = co_await m_keys.read();
    // The form may have been deleted while the read was pending; no member may be touched before
    // this check.
    if (!self)
        co_return;
    m_loaded = true;
    // Unlocked after a failed read too, so that a new key can still be entered.
    m_key->setEnabled(true);
    if (key) {
        m_key->setText(*key);
        co_return;
    }
    m_error->setText(tr("The stream key could not be read: %1").arg(key.error().message()));
    m_error->show();
}

QCoro::Task<void> SettingsView::storeKey(QString key)
{
    QPointer<SettingsView> self(this);
    auto written = co_await m_keys.write(std::move(key));
    if (!self)
        co_return;
    // A successful write also clears the message left by a failed read or an earlier failed write.
    m_error->setVisible(!written);
    if (!written)
        m_error->setText(tr("The stream key could not be stored: %1").arg(written.error().message()));
}

} // namespace tessaroy::views
