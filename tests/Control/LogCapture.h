// Collects the log lines written while it lives, for tests that wait for a line.
#pragma once

#include <QStringList>

#include <QtGlobal>
#include <algorithm>

namespace tessaroy::test {

// Puts its own Qt message handler in place while it lives, keeps the text of each message and
// passes it on to the earlier handler, so output still appears. The handler is a plain function
// and finds its object through one static pointer, so only one capture may exist at a time.
class LogCapture {
public:
    LogCapture()
        : previous_(qInstallMessageHandler(&LogCapture::collect))
    {
        current() = this;
    }
    ~LogCapture()
    {
        // The earlier handler goes back before the pointer is cleared, because collect() uses the
        // pointer without checking it.
        qInstallMessageHandler(previous_);
        current() = nullptr;
    }
    // The static pointer holds this object's address, so a copy would not be the one that
    // collects.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Compares whole lines, not parts of them.
    bool contains(const QString& line) const { return lines_.contains(line); }
    qsizetype count(const QString& line) const { return lines_.count(line); }
    template<typename Predicate>
    qsizetype count(Predicate matches) const
    {
        return std::ranges::count_if(lines_, matches);
    }
    // The first line that matches; empty when none does.
    template<typename Predicate>
    QString first(Predicate matches) const
    {
        const auto found = std::ranges::find_if(lines_, matches);
        return found == lines_.cend() ? QString() : *found;
    }

private:
    static LogCapture*& current()
    {
        static LogCapture* capture = nullptr;
        return capture;
    }
    static void collect(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        current()->lines_.append(message);
        current()->previous_(type, context, message);
    }

    QtMessageHandler previous_;
    QStringList lines_;
};

} // namespace tessaroy::test
