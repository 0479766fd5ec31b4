// The launcher's rules, driven by the watcher's events and the command's end.
#include "IdleLauncher.h"

#include <cstdio>

#include "GnomeInhibitors.h"
#include "Options.h"

namespace {
// A command that ends sooner than this, with no input meanwhile, ended by itself
// at once: it is reported and held back like a failure.
constexpr qint64 kShortestRunMs = 1000;
// How long an ending command gets after SIGTERM before SIGKILL.
constexpr int kTerminateGraceMs = 2000;
}  // namespace

IdleLauncher::IdleLauncher(std::unique_ptr<IdleWatcher> watcher, int timeoutSeconds,
                           QStringList command, bool verbose, std::function<void()> ended)
    : watcher_(std::move(watcher)), command_(std::move(command)), verbose_(verbose) {
    heldBack_.setSingleShot(true);
    // The state is checked again when the wait runs out: the start needs the user still idle and
    // no command running.
    QObject::connect(&heldBack_, &QTimer::timeout, [this] {
        if (idle_ && !process_) StartCommand();
    });
    watcher_->Start(timeoutSeconds * 1000, {.idle = [this] { OnIdle(); },
                                            .active = [this] { OnActive(); },
                                            .gone =
                                                [this, ended = std::move(ended)] {
                                                    Say("the display has gone; ending");
                                                    ended();
                                                }});
}

IdleLauncher::~IdleLauncher() {
    if (!process_) return;
    // Disconnected first: the ending is the launcher's, not news.
    QObject::disconnect(process_.get(), nullptr, nullptr, nullptr);
    // Blocks for at most two grace periods, 4 s in all: one for SIGTERM to work, one to reap the
    // process after SIGKILL.
    process_->terminate();
    if (!process_->waitForFinished(kTerminateGraceMs)) process_->kill();
    process_->waitForFinished(kTerminateGraceMs);
}

void IdleLauncher::Say(const QString& message) const {
    if (verbose_) std::fprintf(stderr, "zenuva-idle: %s\n", qPrintable(message));
}

void IdleLauncher::OnIdle() {
    idle_ = true;
    // A non-null process_ means that a command is running; OnCommandEnded empties it.
    if (process_) {
        Say("idle again while the command runs: no second copy");
        return;
    }
    if (GnomeIdleInhibited()) {
        Say("idle, but a program holds GNOME's idle inhibitor: waiting for the next idle period");
        return;
    }
    // The delay counts from the last run's end, not from now: after one failure, going idle 500 ms
    // later leaves 2000 - 500 = 1500 ms to wait. Before any run has ended the clock is invalid and
    // nothing is held back; after a good run the delay is zero, so the result is never positive.
    const qint64 wait =
        sinceLastEnd_.isValid() ? backOff_.Delay().count() - sinceLastEnd_.elapsed() : 0;
    if (wait > 0) {
        Say(QString("idle; holding the start back %1 ms after the last failure").arg(wait));
        heldBack_.start(static_cast<int>(wait));
        return;
    }
    StartCommand();
}

void IdleLauncher::OnActive() {
    idle_ = false;
    // Input cancels a held start; the next idle period works out afresh what is left of the delay.
    heldBack_.stop();
    // Lets OnCommandEnded tell a short run that the user ended from one that ended by itself.
    if (process_) activeDuringRun_ = true;
    Say("the user is active");
}

void IdleLauncher::StartCommand() {
    Say("idle: running " + CommandText(command_));
    process_ = std::make_unique<QProcess>();
    process_->setProcessChannelMode(QProcess::ForwardedChannels);
    process_->setInputChannelMode(QProcess::ForwardedInputChannel);
    // Both are reset before the start, because a command that cannot be started also reaches
    // OnCommandEnded, which reads them.
    activeDuringRun_ = false;
    runTime_.start();
    QObject::connect(process_.get(), &QProcess::finished,
                     [this](int code, QProcess::ExitStatus status) {
                         if (status == QProcess::CrashExit)
                             OnCommandEnded(true, "was killed or crashed");
                         else
                             OnCommandEnded(code != 0, QString("ended with status %1").arg(code));
                     });
    // QProcess emits no finished signal when the start fails, so that case is taken here. A crash
    // raises both signals and is left to the handler above; otherwise one run would be counted
    // twice.
    QObject::connect(
        process_.get(), &QProcess::errorOccurred, [this](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart)
                OnCommandEnded(true, "could not be started: " + process_->errorString());
        });
    // The first element is the program and the rest its arguments, so the command must not be
    // empty.
    process_->start(command_.first(), command_.mid(1));
}

void IdleLauncher::OnCommandEnded(bool failed, const QString& how) {
    const qint64 ranMs = runTime_.elapsed();
    // A command that exits with status 0 after 300 ms counts as a failure if there was no input,
    // and as a good run if there was.
    const bool endedAtOnce = !failed && ranMs < kShortestRunMs && !activeDuringRun_;
    if (failed || endedAtOnce) {
        backOff_.Failed();
        std::fprintf(stderr,
                     "zenuva-idle: the command %s %s after %lld ms; the next start waits "
                     "for a new idle period and at least %lld s\n",
                     qPrintable(CommandText(command_)), qPrintable(how),
                     static_cast<long long>(ranMs),
                     static_cast<long long>(backOff_.Delay().count() / 1000));
    } else {
        backOff_.Succeeded();
        Say("the command " + how + "; waiting for the next idle period");
    }
    // Starts the clock that OnIdle measures the delay against. Releasing the process then leaves
    // process_ null, which allows the next start.
    sinceLastEnd_.start();
    // Not deleted here: this runs inside the process object's own signal.
    process_.release()->deleteLater();
}
