// The host's monotonic clock in nanoseconds: what a capture's times are read from and what
// the simulated chip blocks on, so both see one timeline.
#pragma once

long long HostClockNs();

// Returns once HostClockNs() has reached ns (at once when it has already passed).
void SleepUntilHostNs(long long ns);
