// The small streaming settings form: "RTMP URL:" (the setting "rtmpURL", stored as typed) and
// "Stream Key:" (masked, kept in the Secret Service through StreamKeyStore, never in the settings).
// Every edit is stored at once; a key the Secret Service refuses is not stored and the form says
// so. No view of the main window places it. Main thread only; the stores outlive it.
#pragma once

#include "Views/Main/StreamKeyStore.h"

#include <QWidget>

class QLabel;
class QLineEdit;

namespace tessaroy::views {

class SettingsView : public QWidget {
    Q_OBJECT
public:
    static inline const QString rtmpURLKey = QStringLiteral("rtmpURL");

    SettingsView(std::shared_ptr<platform::SecretStore> secrets, platform::UserDefaults& defaults,
        QWidget* parent = nullptr);

    QLineEdit* urlField() const { return m_url; }
    QLineEdit* keyField() const { return m_key; }
    QLabel* errorLabel() const { return m_error; }
    // Resumes once the key has been read (or its reading failed).
    bool isKeyLoaded() const { return m_loaded; }

private:
    QCoro::Task<void> loadKey();
    QCoro::Task<void> storeKey(QString key);

    platform::UserDefaults& m_defaults;
    StreamKeyStore m_keys;
    QLineEdit* m_url;
    QLineEdit* m_key;
    QLabel* m_error;
    bool m_loaded = false;
};

} // namespace tessaroy::views
