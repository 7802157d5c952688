// A VISCA-over-IP camera on loopback for the end-to-end drives: the test simulator on a free UDP
// port, which it writes first ("udp PORT"), then one line per message it receives ("recv PAYLOAD",
// the payload in hex) and, every tenth of a second while it moves, where its head is ("head PAN TILT
// ZOOM", device units). Given PAN and TILT the head starts there instead of at home; given PORT as well
// it listens there, as a camera back on its address. Runs until killed.
#include "Platform/Time/SystemHostClock.h"
#include "Support/ViscaCameraSimulator.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <optional>

int main(int argc, char** argv)
{
    using tessaroy::test::ViscaCameraSimulator;
    QCoreApplication application(argc, argv);
    const quint16 port = argc == 4 ? quint16(std::atoi(argv[3])) : 0;
    ViscaCameraSimulator camera(tessaroy::platform::SystemHostClock::shared(), port);
    if (port != 0 && camera.udpPort() != port) {
        std::fprintf(stderr, "UDP port %u is taken\n", unsigned(port));
        return 1;
    }
    if (argc >= 3)
        camera.placeHead({std::atoi(argv[1]), std::atoi(argv[2]), 0});
    std::printf("udp %u\n", unsigned(camera.udpPort()));
    std::fflush(stdout);
    camera.setObserver([](const ViscaCameraSimulator::ReceivedPacket& packet) {
        std::printf("recv %s\n", packet.payload.toHex().constData());
        std::fflush(stdout);
    });
    std::optional<ViscaCameraSimulator::HeadPosition> written;
    QTimer heads;
    QObject::connect(&heads, &QTimer::timeout, [&] {
        const ViscaCameraSimulator::HeadPosition head = camera.position();
        if (head == written)
            return;
        written = head;
        std::printf("head %d %d %d\n", head.pan, head.tilt, head.zoom);
        std::fflush(stdout);
    });
    heads.start(100);
    return application.exec();
}
