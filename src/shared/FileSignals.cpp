#include "shared/FileSignals.h"

#include <csignal>
#include <pthread.h>

namespace {
void SetFileSignals(void (*disposition)(int)) {
    struct sigaction action = {};
    action.sa_handler = disposition;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGPIPE, &action, nullptr);
    ::sigaction(SIGXFSZ, &action, nullptr);
}
} // namespace

void KeepFileSignalsAsErrors() {
    SetFileSignals(SIG_IGN);
    // An ignored signal stays ignored across exec; a child starts with the defaults again.
    ::pthread_atfork(nullptr, nullptr, [] { SetFileSignals(SIG_DFL); });
}
