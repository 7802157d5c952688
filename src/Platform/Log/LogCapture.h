// Records every message that reaches Qt's message handler while it exists (our loggers at every
// level, Qt's own warnings, the console tee), so a test can check what was logged, for example
// that a token never was. Installed by a test on the main thread; messages may come from any
// thread. Captures nest: the newest one records, the previous handler returns when it ends.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <mutex>
#include <vector>

namespace tessaroy::platform {

class LogCapture {
public:
    struct Entry {
        QtMsgType type;
        QByteArray category;
        QString text;
    };

    LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    ~LogCapture();

    static bool isActive();

    std::vector<Entry> entries() const;
    bool contains(QStringView text) const;
    void clear();

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message);

    QtMessageHandler m_previousHandler = nullptr;
    LogCapture* m_outer = nullptr;
    mutable std::mutex m_mutex;
    std::vector<Entry> m_entries;
};

} // namespace tessaroy::platform
