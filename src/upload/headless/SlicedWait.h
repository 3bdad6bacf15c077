// SlicedWait.h: socket waits cut into short slices that give the progress window its turn, so
// it keeps painting and its Cancel ends a connect, a handshake or a transfer where it stands.
#pragma once

#include <chrono>
#include <string>

class ProgressBase;

// How long one wait lasts before the progress window gets its turn.
inline constexpr int kWaitSliceMs = 20;

using WaitClock = std::chrono::steady_clock;

enum class En_WaitEnd { Ready, Cancelled, TimedOut };

// Until fd reports events (or an error, which the next read or write then meets), Cancel is
// pressed (a status below 0) or the deadline passes; progress.Idle() runs between slices.
// Cancel is looked at before the first wait, so a pressed one ends even a socket that is ready.
En_WaitEnd WaitInSlices(int fd, short events, WaitClock::time_point deadline, ProgressBase& progress);

// The deadline seconds from now; none (the clock's end) for 0 or less.
WaitClock::time_point DeadlineAfter(int seconds);

struct St_Connection {
  int fd = -1;                          // connected, non-blocking and close-on-exec; -1 when not
  En_WaitEnd end = En_WaitEnd::Ready;   // how the last wait ended
  int error = 0;                        // errno of the last address refused; 0 when none was
  bool resolved = false;                // the host's name gave addresses
};

// A TCP connection to one of the host's addresses, tried in the resolver's order within one
// deadline, each connect non-blocking and waited for in slices. The name is resolved first,
// without slices (an address literal or a hosts entry answers at once).
St_Connection ConnectInSlices(const std::string& host, int port, WaitClock::time_point deadline,
                              ProgressBase& progress);
