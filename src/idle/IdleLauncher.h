// What the launcher does with the watcher's reports: runs the command once an idle
// period, never a second copy while one runs, holds back after a command that
// failed or ended at once, and leaves the session alone while GNOME's idle
// inhibitor is held.
#pragma once

#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>

#include "BackOff.h"
#include "IdleWatcher.h"

class IdleLauncher {
  public:
    // The watcher is started here; ended is called when its display goes away.
    IdleLauncher(std::unique_ptr<IdleWatcher> watcher, int timeoutSeconds, QStringList command,
                 bool verbose, std::function<void()> ended);
    // Ends a command still running.
    ~IdleLauncher();
    IdleLauncher(const IdleLauncher&) = delete;
    IdleLauncher& operator=(const IdleLauncher&) = delete;

  private:
    void OnIdle();
    void OnActive();
    void StartCommand();
    void OnCommandEnded(bool failed, const QString& how);
    void Say(const QString& message) const;

    std::unique_ptr<IdleWatcher> watcher_;
    QStringList command_;
    bool verbose_;
    // Idle since the last report of it, with no input since.
    bool idle_ = false;
    // Input came while the command ran: the user ended it.
    bool activeDuringRun_ = false;
    BackOff backOff_;
    QElapsedTimer sinceLastEnd_;
    QElapsedTimer runTime_;
    QTimer heldBack_;  // the start put off until the back-off is over
    std::unique_ptr<QProcess> process_;
};
