#include "free_port.h"

#include <QTcpServer>

#include <memory>
#include <vector>

QList<quint16> FreeLoopbackPorts(int count) {
    // Held open together, so the kernel hands out different ones.
    std::vector<std::unique_ptr<QTcpServer>> servers;
    QList<quint16> ports;
    for (int i = 0; i < count; ++i) {
        servers.push_back(std::make_unique<QTcpServer>());
        if (!servers.back()->listen(QHostAddress::LocalHost, 0)) return {};
        ports << servers.back()->serverPort();
    }
    return ports;
}
