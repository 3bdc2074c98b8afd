#pragma once

namespace tl {

// The signals that ask a run to stop: SIGTERM, SIGINT, SIGHUP, and SIGPIPE once whoever read
// its output has gone. Caught from now on, so that a run that writes files stops between two
// steps, with every file it started whole, rather than in the middle of one; a signal the
// process was started with ignored (nohup, a background job) stays ignored.
void catchStopSignals();

// The stop signal caught so far (the first), or 0.
int stopSignal();

// Ends the process by `signal` as though it had never been caught, so that whoever started it
// sees it stopped by that signal (a shell: status 128 + the signal's number).
[[noreturn]] void endBySignal(int signal);

} // namespace tl
