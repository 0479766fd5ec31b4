// The launcher's command line. Options take their value either as the next
// argument or after "=", as GNU programs do.
#include "Options.h"

#include <QRegularExpression>
#include <optional>

namespace {

QString Quoted(const QString& text) { return "'" + text + "'"; }

// The range check turns away what toInt accepts but the launcher cannot use, so the caller gets
// either a usable number of seconds or a message.
std::variant<int, OptionError> ParseTimeout(const QString& value) {
    bool ok = false;
    const int seconds = value.toInt(&ok);
    // Text such as "5m" and numbers too large for an int clear ok; 0 and 32768 convert but fail
    // the range, while 1 and 32767 pass.
    if (!ok || seconds < 1 || seconds > kMaxTimeoutSeconds)
        return OptionError{QString("--timeout needs a whole number of seconds from 1 to %1, not %2")
                               .arg(kMaxTimeoutSeconds)
                               .arg(Quoted(value))};
    return seconds;
}

// Splits the command into words as a POSIX shell does for plain words: blanks
// separate them, single quotes keep everything literally, double quotes keep
// blanks and let a backslash escape \ " $ and `, and a backslash outside quotes
// escapes any character. Nothing is expanded: no variables, globs, redirections
// or second commands, since no shell runs it.
std::variant<QStringList, OptionError> ParseCommand(const QString& value) {
    QStringList words;
    QString word;
    // Kept apart from whether word is empty, so that a pair of quotes with nothing in it still
    // counts as an argument: saver '' gives two words, the second one empty.
    bool inWord = false;
    enum { kPlain, kSingle, kDouble } quote = kPlain;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (quote == kSingle) {
            if (c == '\'')
                quote = kPlain;
            else
                word += c;
        } else if (quote == kDouble) {
            if (c == '"') {
                // The closing quote ends the quoting but not the word, so a"b c"d comes out as the
                // one word ab cd.
                quote = kPlain;
            } else if (c == '\\' && i + 1 < value.size() &&
                       QString("\\\"$`").contains(value[i + 1])) {
                // The backslash is dropped and the character after it taken literally, so an
                // escaped " does not close the quote. Before other characters, as in "a\b", the
                // backslash stays in the word.
                word += value[++i];
            } else {
                word += c;
            }
        } else if (c == ' ' || c == '\t' || c == '\n') {
            // After the first blank inWord is false, so a run of blanks adds no empty words.
            if (inWord) words << word;
            word.clear();
            inWord = false;
        } else {
            // Set before the character is looked at, since an opening quote starts a word without
            // adding to it. A backslash that ends the value has nothing to escape and is kept as
            // it is.
            inWord = true;
            if (c == '\'')
                quote = kSingle;
            else if (c == '"')
                quote = kDouble;
            else if (c == '\\' && i + 1 < value.size())
                word += value[++i];
            else
                word += c;
        }
    }
    if (quote != kPlain)
        return OptionError{"--command has an unterminated quote: " + Quoted(value)};
    // The last word has no blank after it to push it out of the loop.
    if (inWord) words << word;
    if (words.isEmpty()) return OptionError{"--command needs a program to run"};
    return words;
}

}  // namespace

// Reads from left to right and stops at the first error. A repeated option overrides the earlier
// one, and --help does not end the reading, so a bad argument after it is still refused.
std::variant<LauncherOptions, OptionError> ParseOptions(const QStringList& arguments,
                                                        const QStringList& defaultCommand) {
    LauncherOptions options;
    options.command = defaultCommand;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        QString name = arguments[i];
        std::optional<QString> inlineValue;
        // Only long options are split at "="; -v=1 stays whole and is refused as unknown.
        if (name.startsWith("--") && name.contains('=')) {
            // Everything after the first "=" is kept, later ones included: --command=env A=b saver
            // gives the value env A=b saver. With nothing after the "=" the value is empty but
            // present, and is left to the parsers to refuse.
            inlineValue = name.section('=', 1);
            name = name.section('=', 0, 0);
        }
        // Taking the next argument moves i, so the loop does not read it again as an option. For
        // that reason it is called only for options that need a value; the argument is taken even
        // if it begins with "--".
        const auto value = [&]() -> std::optional<QString> {
            if (inlineValue) return inlineValue;
            if (i + 1 < arguments.size()) return arguments[++i];
            return std::nullopt;
        };
        if (name == "--help" || name == "-h") {
            if (inlineValue) return OptionError{"--help takes no value"};
            options.help = true;
        } else if (name == "--verbose" || name == "-v") {
            if (inlineValue) return OptionError{"--verbose takes no value"};
            options.verbose = true;
        } else if (name == "--timeout" || name == "--command") {
            const auto text = value();
            if (!text) return OptionError{name + " needs a value"};
            if (name == "--timeout") {
                const auto seconds = ParseTimeout(*text);
                if (auto* error = std::get_if<OptionError>(&seconds)) return *error;
                options.timeoutSeconds = std::get<int>(seconds);
            } else {
                const auto command = ParseCommand(*text);
                if (auto* error = std::get_if<OptionError>(&command)) return *error;
                options.command = std::get<QStringList>(command);
            }
        } else {
            // Shows arguments[i] rather than name, which has lost any "=value" part by now.
            return OptionError{"unknown argument " + Quoted(arguments[i])};
        }
    }
    return options;
}

QString CommandText(const QStringList& command) {
    QStringList shown;
    for (const QString& word : command) {
        // An empty word needs quotes too, or it would vanish from the text.
        const bool plain = !word.isEmpty() && !word.contains(QRegularExpression("[\\s'\"\\\\]"));
        // A single quote cannot stand inside single quotes, so each one closes the quoting, adds
        // an escaped quote and opens it again: it's becomes 'it'\''s', which ParseCommand reads
        // back as it's.
        shown << (plain ? word : "'" + QString(word).replace("'", "'\\''") + "'");
    }
    return shown.join(' ');
}

// The command text is filled in last, so that a "%1" inside it is not taken for a marker by a
// later arg call.
QString HelpText(const QStringList& defaultCommand) {
    return QString(
               "Usage: zenuva-idle [--timeout SECONDS] [--command CMD] [--verbose]\n"
               "Starts the screen saver when the user has been idle, and again after each\n"
               "new idle period. Meant to be started with the session.\n"
               "\n"
               "  --timeout SECONDS  idle time before the command runs (1 to %1, default %2)\n"
               "  --command CMD      the command to run (default: %3); its words are split\n"
               "                     as a shell would, with quotes, but run without a shell\n"
               "  --verbose          say on stderr how idleness is watched and what happens\n"
               "  --help             show this text\n"
               "\n"
               "It watches idleness with the Wayland protocols ext-idle-notify-v1 or\n"
               "org_kde_kwin_idle, else GNOME's idle monitor on the session bus, else the X\n"
               "server's screen saver extension. Zenuva locks nothing.\n"
               "\n"
               "Exit status: 0 when stopped (SIGTERM) or when the display goes away, 1 when\n"
               "the session offers no way to watch idleness, 2 for a bad command line.\n")
        .arg(kMaxTimeoutSeconds)
        .arg(kDefaultTimeoutSeconds)
        .arg(CommandText(defaultCommand));
}
