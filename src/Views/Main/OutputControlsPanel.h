// The inspector's "Output Controls": the program audio meters, then "Live Streaming" with the
// platform preset (choosing YouTube, Twitch or Facebook writes its ingest address into the server
// field; Custom writes nothing), the server, the masked stream key, the sound that goes out with
// the stream (with "Include PiP Audio" and the A/V offset for the program choices) and the start
// and stop button. The server, key and platform are the window's values and are never stored; while
// a start is under way the button stops it, and a failed start shows its reason. With a recording
// service, the recording card stands at the top.
// Owned by its inspector section; main thread only; the window state and stream outlive it.
#pragma once

#include "Platform/Observe/SubscriptionBag.h"
#include "Production/RecordingServiceInterface.h"
#include "Production/StreamingViewModelInterface.h"

#include <QWidget>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tessaroy::views {

class MainWindowState;

class OutputControlsPanel : public QWidget {
    Q_OBJECT
public:
    OutputControlsPanel(MainWindowState& state, production::StreamingViewModelInterface& streaming,
        QWidget* audioLevels, QWidget* parent = nullptr,
        production::RecordingServiceInterface* recording = nullptr);

    // The offset as "%+.1f ms" in the C locale: +0.0 ms, +12.3 ms, -5.0 ms.
    static QString avSyncText(double milliseconds);

    QComboBox* platformPicker() const { return m_platform; }
    QLineEdit* serverField() const { return m_server; }
    QLineEdit* keyField() const { return m_key; }
    QPushButton* streamButton() const { return m_button; }
    QCheckBox* pipAudioCheckBox() const { return m_pipAudio; }
    QWidget* programAudioOptions() const { return m_programOptions; }
    QLabel* offsetLabel() const { return m_offset; }
    QLabel* errorLabel() const { return m_error; }
    QLabel* statusLabel() const { return m_status; }
    QLabel* statisticsLabel() const { return m_statistics; }
    QAbstractButton* audioSourceButton(production::StreamingViewModelInterface::AudioSource source) const;
    bool isStartPending() const { return m_starting; }

    // Starts publishing with the window's server and key, or stops, also a start still connecting.
    QCoro::Task<void> toggleStreaming();

private:
    void refresh();

    MainWindowState& m_state;
    production::StreamingViewModelInterface& m_streaming;
    QComboBox* m_platform;
    QLineEdit* m_server;
    QLineEdit* m_key;
    QButtonGroup* m_audioSources;
    QWidget* m_programOptions;
    QCheckBox* m_pipAudio;
    QLabel* m_offset;
    QPushButton* m_button;
    QLabel* m_error;
    QLabel* m_status;
    QLabel* m_statistics;
    bool m_starting = false;
    bool m_stoppedDuringStart = false;
    platform::SubscriptionBag m_subscriptions;
};

} // namespace tessaroy::views
