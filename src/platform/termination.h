#pragma once

namespace platform {

// SIGTERM, SIGINT and SIGHUP ask the game to end. Nobody is there to answer a question then:
// the game closes as the player would (a game in progress is saved), says so on standard error,
// and shows no message box from that moment. A box already on screen is taken down.
void installTerminationHandlers();
void removeTerminationHandlers();

// The signal that asked the game to end, 0 while none did.
int terminationSignal();
// True once after a termination signal arrived (the close it causes is sent once).
bool takeTerminationRequest();

// While one lives, a message box is on screen. A box shown through a child process (as SDL does
// on X11) dies with the game and is taken down by a termination signal.
class MessageBoxShowing {
public:
    MessageBoxShowing();
    ~MessageBoxShowing();
    MessageBoxShowing(const MessageBoxShowing&) = delete;
    MessageBoxShowing& operator=(const MessageBoxShowing&) = delete;
};

// Forgets a signal received (tests).
void clearTermination();

}  // namespace platform
