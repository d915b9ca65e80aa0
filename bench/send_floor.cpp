// Prints the floor of "ftlcd-send --simulate --text TEXT" in nanoseconds: the open's pauses
// and writes and the text's, on the simulated chip's timeline with no host work at all.
#include "display_streams.h"

#include "display/bitbang_encoder.h"
#include "sim/ft232_port.h"

#include <cstdio>

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: send_floor TEXT\n");
        return 2;
    }
    std::uint8_t port = bitbang::InitialPortImage(DefaultCableWiring());
    std::vector<bench::TStep> steps = bench::OpenSteps(port);
    steps.push_back({0, bench::TextBytes(port, argv[1])});
    std::printf("floor_ns=%lld\n", bench::HostFreeNs(steps, TFt232Port::DefaultClockFactor));
    return 0;
}
