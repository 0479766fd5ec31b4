// The turn is handed over in GLib's poll: the GUI thread's event loop sleeps
// through a poll function of ours that lets the turn go for the sleep's length
// and takes it back, after any turn taken meanwhile, when the loop wakes.
#include "GuiThreadTurns.h"

#include <glib.h>

#include <QAbstractEventDispatcher>
#include <QThread>
#include <utility>
#include <vector>

namespace GuiThreadTurns {
namespace {

// Work registered under a key, run in the order registered.
class WorkList {
  public:
    void Add(const void* key, std::function<void()> work) {
        works_.emplace_back(key, std::move(work));
    }
    void Remove(const void* key) {
        std::erase_if(works_, [key](const auto& entry) { return entry.first == key; });
    }
    void Run() const {
        for (const auto& [key, work] : works_)
            work();
    }

  private:
    std::vector<std::pair<const void*, std::function<void()>>> works_;
};

struct State {
    std::mutex lock;
    // Signalled when the GUI thread falls asleep and when a turn ends.
    std::condition_variable turnFree;
    bool guiAsleep = false;
    bool turnTaken = false;
    QThread* guiThread = nullptr;
    GPollFunc sleep = nullptr;  // the event loop's own poll
    WorkList atTurnEnd;
    WorkList atGuiWake;
};

// Never destroyed: a timer's thread may still wait on it while the process exits.
State& Shared() {
    static State& state = *new State;
    return state;
}

thread_local bool inTurn = false;

// The event loop's poll with the turn let go for its length: the GUI thread
// takes the turn back, once any turn taken meanwhile has ended, and does the
// work of its waking before it runs anything else.
gint PollWithTurnLetGo(GPollFD* fds, guint count, gint timeout) {
    State& s = Shared();
    if (QThread::currentThread() != s.guiThread) return s.sleep(fds, count, timeout);
    {
        const std::lock_guard held(s.lock);
        s.guiAsleep = true;
    }
    s.turnFree.notify_all();
    const gint ready = s.sleep(fds, count, timeout);
    {
        std::unique_lock held(s.lock);
        s.turnFree.wait(held, [&] { return !s.turnTaken; });
        s.guiAsleep = false;
    }
    s.atGuiWake.Run();
    return ready;
}

}  // namespace

bool Enable() {
    State& s = Shared();
    if (s.guiThread) return true;
    const QAbstractEventDispatcher* loop = QAbstractEventDispatcher::instance();
    if (!loop || !loop->inherits("QEventDispatcherGlib")) return false;
    // The GUI thread's GLib loop is the default context's.
    s.guiThread = QThread::currentThread();
    s.sleep = g_main_context_get_poll_func(nullptr);
    g_main_context_set_poll_func(nullptr, PollWithTurnLetGo);
    return true;
}

std::mutex& Lock() { return Shared().lock; }

bool TakeTurn(std::unique_lock<std::mutex>& held, const std::function<bool()>& giveUp) {
    State& s = Shared();
    s.turnFree.wait(held, [&] { return giveUp() || (s.guiAsleep && !s.turnTaken); });
    if (giveUp()) return false;
    s.turnTaken = true;
    inTurn = true;
    return true;
}

void EndTurn() {
    State& s = Shared();
    s.atTurnEnd.Run();
    inTurn = false;
    {
        const std::lock_guard held(s.lock);
        s.turnTaken = false;
    }
    s.turnFree.notify_all();
}

void WakeWaiters() { Shared().turnFree.notify_all(); }

void AtTurnEnd(const void* key, std::function<void()> work) {
    Shared().atTurnEnd.Add(key, std::move(work));
}

void RemoveTurnEnd(const void* key) { Shared().atTurnEnd.Remove(key); }

void AtGuiWake(const void* key, std::function<void()> work) {
    Shared().atGuiWake.Add(key, std::move(work));
}

void RemoveGuiWake(const void* key) { Shared().atGuiWake.Remove(key); }

bool InOtherThreadsTurn() { return inTurn; }

}  // namespace GuiThreadTurns
