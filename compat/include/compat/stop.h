// The stop signals of a program with windows: SIGINT, SIGTERM and SIGHUP
// close its windows as the user closing them would (each visible
// top-level window gets WM_CLOSE, and so does every one shown afterwards).
// A second stop signal ends the process at once, killed by that signal.
// The layer takes them when the program first needs its host; SDL's own
// handlers stay off.
#pragma once

namespace compat {

// Takes the stop signals now (the host's choice does it too); a signal
// ignored when the process started (nohup, a background job) stays ignored.
void catch_stop_signals();
// The first stop signal received (SIGINT, SIGTERM or SIGHUP), or 0.
int stop_signal();
// Ends the process by the first stop signal, as a second one would;
// returns when none came.
void end_by_stop_signal();

}  // namespace compat
