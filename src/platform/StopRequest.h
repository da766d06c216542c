#pragma once

// A request from outside the game to stop (SIGTERM, SIGINT): the run stops at its next calm point,
// keeps its work (the report, and an autosave where there is one) and ends with 128 + the signal.
// The signal handler only notes the signal, which is safe in a handler; the game asks Requested()
// where it may stop. A second signal, while the first waits, ends the program at once.
class StopRequest {
public:
    // Catches SIGTERM and SIGINT from now on; a request noted before stays noted.
    static void Install();
    static bool Requested();
    // The signal that asked, 0 while none has.
    static int Signal();
    // "SIGTERM", "SIGINT", else "a signal".
    static const char* SignalName();
    // 128 + the signal, as a shell reports a program the signal ended.
    static int ExitCode();
    // Forgets a request (a test, or a run that starts again).
    static void Clear();
};
