// The launcher's command line: the idle time, the command it runs, --verbose and
// --help, read into LauncherOptions or refused with a message for the user.
#pragma once

#include <QString>
#include <QStringList>
#include <variant>

// Seconds the user must be idle before the command runs.
inline constexpr int kDefaultTimeoutSeconds = 300;
// The X server keeps its screen saver time in a 16-bit count of seconds; the
// same upper bound holds everywhere, so that an idle time works on every desktop.
inline constexpr int kMaxTimeoutSeconds = 32767;

struct LauncherOptions {
    int timeoutSeconds = kDefaultTimeoutSeconds;
    // The program and its arguments, run as they stand: no shell reads them.
    QStringList command;
    bool verbose = false;
    bool help = false;
};

// A command line the launcher cannot run with: what to tell the user.
struct OptionError {
    QString message;
};

// Reads the arguments after the program's name. The default command is the one
// run when --command is not given.
std::variant<LauncherOptions, OptionError> ParseOptions(const QStringList& arguments,
                                                        const QStringList& defaultCommand);

// The command as the user would type it: words with blanks or quotes in single
// quotes. For messages.
QString CommandText(const QStringList& command);

// The --help text, naming the default command.
QString HelpText(const QStringList& defaultCommand);
