#include "platform/StopRequest.h"

#include <unistd.h>
#include <csignal>

namespace {
volatile std::sig_atomic_t g_signal = 0;

extern "C" void NoteStop(int signal) {
    if (g_signal != 0) _exit(128 + signal);  // asked twice: at once, keeping nothing
    g_signal = signal;
}
}  // namespace

void StopRequest::Install() {
    struct sigaction action {};
    action.sa_handler = NoteStop;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;  // a read or write in progress goes on rather than failing
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

bool StopRequest::Requested() { return g_signal != 0; }

int StopRequest::Signal() { return g_signal; }

const char* StopRequest::SignalName() {
    switch (g_signal) {
        case SIGTERM: return "SIGTERM";
        case SIGINT: return "SIGINT";
        default: return "a signal";
    }
}

int StopRequest::ExitCode() { return 128 + g_signal; }

void StopRequest::Clear() { g_signal = 0; }
