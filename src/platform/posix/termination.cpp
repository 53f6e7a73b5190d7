#include "platform/termination.h"

#include <pthread.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <iterator>

namespace platform {
namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

volatile sig_atomic_t received = 0;
volatile sig_atomic_t pending = 0;
volatile sig_atomic_t boxShowing = 0;
pid_t gamePid = 0;
struct sigaction previous[3];
bool installed = false;

// The box child's process id, written by the child itself: shared memory survives the fork.
volatile pid_t* boxChild = nullptr;

void onTermination(int signal) {
    received = signal;
    pending = 1;
    if (boxShowing != 0 && boxChild != nullptr && *boxChild > 0) kill(*boxChild, SIGKILL);
}

// Runs in every child forked while a box is up: it dies with the game instead of staying on
// screen, and leaves its id where the signal handler finds it.
void onFork() {
    if (boxShowing == 0) return;
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != gamePid) _exit(1);
    if (boxChild != nullptr) *boxChild = getpid();
}

void prepareOnce() {
    static bool prepared = false;
    if (prepared) return;
    prepared = true;
    void* page = mmap(nullptr, sizeof(pid_t), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (page != MAP_FAILED) boxChild = static_cast<volatile pid_t*>(page);
    pthread_atfork(nullptr, nullptr, onFork);
}

}  // namespace

void installTerminationHandlers() {
    prepareOnce();
    gamePid = getpid();
    if (installed) return;
    installed = true;
    struct sigaction action {};
    action.sa_handler = onTermination;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < std::size(kSignals); ++i) sigaction(kSignals[i], &action, &previous[i]);
}

void removeTerminationHandlers() {
    if (!installed) return;
    installed = false;
    for (size_t i = 0; i < std::size(kSignals); ++i) sigaction(kSignals[i], &previous[i], nullptr);
}

int terminationSignal() { return received; }

bool takeTerminationRequest() {
    if (pending == 0) return false;
    pending = 0;
    return true;
}

void clearTermination() {
    received = 0;
    pending = 0;
}

MessageBoxShowing::MessageBoxShowing() {
    prepareOnce();
    gamePid = getpid();
    if (boxChild != nullptr) *boxChild = 0;
    boxShowing = 1;
}

MessageBoxShowing::~MessageBoxShowing() {
    boxShowing = 0;
    if (boxChild != nullptr) *boxChild = 0;
}

}  // namespace platform
