// Runs the local account service as a child process on a free loopback port for one test. Owned by
// the test; main thread only.
#pragma once

#include "Support/HttpLibrary.h"

#include <QProcess>
#include <QStringList>
#include <memory>

namespace tessaroy::test {

class AccountServiceProcess {
public:
    explicit AccountServiceProcess(const QStringList& flags = {});
    ~AccountServiceProcess();

    // 0 when the service did not start.
    int port() const { return m_port; }
    std::unique_ptr<httplib::Client> client() const;

private:
    QProcess m_process;
    int m_port = 0;
};

} // namespace tessaroy::test
