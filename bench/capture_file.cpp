// Writes a long capture of display updates (session_capture.h) to a file, for the whole-process
// replay figure of scripts/bench: capture_file PORT_BYTES FILE. Prints "port_bytes=N".
#include "session_capture.h"

#include "sim/ft232_port.h"

#include <QFile>
#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: capture_file PORT_BYTES FILE\n");
        return 2;
    }
    const TSessionCapture capture =
        MakeSessionCapture(std::atoll(argv[1]), TFt232Port::DefaultClockFactor);
    QFile file(QString::fromLocal8Bit(argv[2]));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(capture.text) != capture.text.size()) {
        std::fprintf(stderr, "capture_file: cannot write %s\n", argv[2]);
        return 1;
    }
    std::printf("port_bytes=%lld\n", capture.portBytes);
    return 0;
}
