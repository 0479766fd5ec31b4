// Turns with the GUI thread: the GUI thread has the turn whenever it runs, and
// lets it go only while its event loop sleeps in poll. Another thread (a timer's)
// that takes the turn then runs as if it were the GUI thread, never beside one of
// its handlers, and without waking its event loop: a tick that draws nothing costs
// one wake-up of its own thread and nothing of the toolkit's.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>

namespace GuiThreadTurns {

// Called on the GUI thread, any number of times: whether turns can be taken. Only
// GLib's event loop says when it sleeps; under any other, false.
bool Enable();

// The lock every thread that takes turns keeps its own state under.
std::mutex& Lock();

// Waits, `held` being a hold on Lock(), until the GUI thread sleeps and no other
// thread has the turn, then takes it; or, should `giveUp` become true first and
// its change be announced by WakeWaiters(), gives up and returns false.
bool TakeTurn(std::unique_lock<std::mutex>& held, const std::function<bool()>& giveUp);
// Called without holding Lock(): runs the work registered with AtTurnEnd, the
// turn still held, then hands the turn back.
void EndTurn();
// Wakes the threads waiting in TakeTurn, so that they look at `giveUp` again.
void WakeWaiters();

// Work the GUI thread would do before it sleeps again, done at the end of every
// turn another thread takes, with the turn still held. Both are called on the GUI
// thread; `key` names the work for its removal.
void AtTurnEnd(const void* key, std::function<void()> work);
void RemoveTurnEnd(const void* key);

// Work the GUI thread does as it wakes from its event loop's sleep, the turn
// taken back, before anything else runs. Registered and removed on the GUI thread.
void AtGuiWake(const void* key, std::function<void()> work);
void RemoveGuiWake(const void* key);

// Whether the calling thread is one that takes turns: the GUI thread is then
// asleep, and what only it may do must be left to it.
bool InOtherThreadsTurn();

}  // namespace GuiThreadTurns
