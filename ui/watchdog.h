#pragma once

#include <chrono>

namespace quillow::watchdog {

// A thread of its own that ends the program, with a message on standard
// error and exit status 1, when the user-interface thread is stuck inside a
// library call. With no spare file descriptor, or under a tight
// address-space limit, Qt's X11 and D-Bus code can wait for good (Qt never
// returns from starting a thread it could not create, and holds the Exit
// box in the X11 code); nothing the game calls returns to say so, and so
// only another thread can notice. Ending the program then is safe for the
// settings file: it is written whole or not at all (a temporary file,
// renamed), so it keeps its old contents.
//
// The watchdog watches only while it is told to, so the idle game is never
// woken by it: once until a deadline (start-up), and once while the
// user-interface thread must answer it every second (Exit, with its box).
// A process stopped as a whole (SIGSTOP, a debugger) does not count as
// stuck: the time it was stopped is not held against it.
//
// Every function is a no-op until start() has succeeded, so code that runs
// without it (the window's tests) is unaffected.

// How long the user-interface thread may go without answering while the
// watchdog watches its answers.
inline constexpr std::chrono::seconds kAnswerLimit{20};

// Starts the watchdog thread, on a small stack; call it first thing in
// main. False when it cannot be started: then the system is too short of
// memory or descriptors for the game to start at all, and the caller ends
// the program with a message.
bool start();

// Ends the program, with the message `what`, unless stopWatching() is
// called within `limit`. For start-up, before the event loop runs.
void expectWithin(std::chrono::seconds limit, const char* what);

// From now on the user-interface thread must answer the watchdog at least
// every kAnswerLimit, or the program is ended with the message `what`; answers come from the event loop, so a modal box
// waiting for the player answers too. Needs the QCoreApplication; call it from its thread.
void watchAnswers(const char* what);

// Stops watching; the watchdog sleeps until told to watch again.
void stopWatching();

}  // namespace quillow::watchdog
