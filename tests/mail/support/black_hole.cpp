#include "black_hole.h"

namespace {

constexpr int FillerConnectMs = 2000;

}  // namespace

TBlackHole::TBlackHole(const QHostAddress& address, quint16 port) {
    // A queue of one connection, and never an accept to empty it.
    FServer.setListenBacklogSize(0);
    if (!FServer.listen(address, port)) {
        FError = "cannot listen on " + address.toString() + ": " + FServer.errorString();
        return;
    }
    FServer.pauseAccepting();
    FFiller.connectToHost(address, port);
    if (!FFiller.waitForConnected(FillerConnectMs)) {
        FError = "cannot fill the queue: " + FFiller.errorString();
    }
}
