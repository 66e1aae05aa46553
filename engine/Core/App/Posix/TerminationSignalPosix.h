#pragma once
// A termination request by signal (SIGTERM, or SIGINT from a terminal) ends the game the way
// closing its window does, at every point of its life: the handler only records the signal, and
// the application's loop turns the record into a normal shutdown (the loop ends, the singletons
// are destroyed, the log is closed, exit code 0). SDL leaves handlers that are already installed
// alone, so the record stays the one path for the whole run.

namespace app {

/// Installs the handler for SIGTERM and SIGINT. Called once, before anything else starts.
void catchTerminationSignals();
/// The signal recorded since the last call, or 0; clears the record.
int takeTerminationSignal();
/// "SIGTERM", "SIGINT" or "signal".
const char* terminationSignalName(int signal);

} // namespace app
