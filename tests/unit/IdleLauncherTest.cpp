// The idle launcher's decisions without a session: its command line (the option
// table, the command's words, the refusals) and which way of watching idleness it
// takes given what the session offers, and its back-off.
#include <gtest/gtest.h>

#include <QStringList>
#include <string>
#include <variant>
#include <vector>

#include "BackOff.h"
#include "Options.h"
#include "WatcherChoice.h"

namespace {

// Runs the launcher's decision code on fixed values. The option tables turn their words into a
// QStringList through Arguments and hand it to ParseOptions, whose result is a variant holding
// either LauncherOptions or an OptionError; accepted and refused rows each have their own fixture.
// CommandText is checked both as text and by parsing its output again, ChooseWatcher is fed one
// combination of offers per row, and a single BackOff is taken through failures and a success.
// kDefaultCommand serves both as the parser's fallback and as the command expected wherever a row
// gives no --command.
const QStringList kDefaultCommand = {"/usr/bin/zenuva", "/s"};

// The list starts at the first real argument, without a program name. An empty list therefore
// means no options at all, and a leading "/s" is judged as an option word like any other.
QStringList Arguments(const std::vector<std::string>& words) {
    QStringList list;
    for (const std::string& word : words)
        list << QString::fromStdString(word);
    return list;
}

// A row states the whole expected result, not just the value its option sets, so an option that
// disturbs another field fails too.
struct AcceptedCase {
    std::vector<std::string> arguments;
    int timeoutSeconds;
    QStringList command;
    bool verbose;
    bool help;
};

class AcceptedOptionsTest : public ::testing::TestWithParam<AcceptedCase> {};

TEST_P(AcceptedOptionsTest, ReadsTheValues) {
    const AcceptedCase& c = GetParam();
    const auto parsed = ParseOptions(Arguments(c.arguments), kDefaultCommand);
    // This has to be an ASSERT: std::get<LauncherOptions> below throws if the variant holds the
    // error. The streamed std::get<OptionError> is evaluated only when the check fails, which is
    // when that alternative is the one present.
    ASSERT_TRUE(std::holds_alternative<LauncherOptions>(parsed))
        << std::get<OptionError>(parsed).message.toStdString();
    const auto& options = std::get<LauncherOptions>(parsed);
    EXPECT_EQ(options.timeoutSeconds, c.timeoutSeconds);
    EXPECT_EQ(options.command, c.command);
    EXPECT_EQ(options.verbose, c.verbose);
    EXPECT_EQ(options.help, c.help);
}

// The timeouts 1 and 32767 are the ends of the accepted range; the refused table holds their
// neighbours 0 and 32768. In the long --command row, blanks and the tab separate words, a
// backslash keeps the next blank or quote literal, and quoted pieces that touch join up, so
// 'it''s' becomes the one word its. A pair of quotes with nothing inside still makes a word, which
// is why echo is followed by two empty ones.
INSTANTIATE_TEST_SUITE_P(
    Table, AcceptedOptionsTest,
    ::testing::Values(
        AcceptedCase{{}, 300, kDefaultCommand, false, false},
        AcceptedCase{{"--timeout", "2"}, 2, kDefaultCommand, false, false},
        AcceptedCase{{"--timeout=600"}, 600, kDefaultCommand, false, false},
        AcceptedCase{{"--timeout", "1"}, 1, kDefaultCommand, false, false},
        AcceptedCase{{"--timeout", "32767"}, 32767, kDefaultCommand, false, false},
        AcceptedCase{{"--verbose", "--help"}, 300, kDefaultCommand, true, true},
        AcceptedCase{{"-v", "-h"}, 300, kDefaultCommand, true, true},
        // The last of a repeated option counts, as in most programs.
        AcceptedCase{{"--timeout", "5", "--timeout", "7"}, 7, kDefaultCommand, false, false},
        AcceptedCase{{"--command", "zenuva /s"}, 300, {"zenuva", "/s"}, false, false},
        AcceptedCase{
            {"--command=xlock -mode blank"}, 300, {"xlock", "-mode", "blank"}, false, false},
        // Words as a shell splits them, but nothing expanded.
        AcceptedCase{{"--command", "  a\t'b c' \"d \\\"e\\\" $HOME\" f\\ g 'it''s' ;"},
                     300,
                     {"a", "b c", "d \"e\" $HOME", "f g", "its", ";"},
                     false,
                     false},
        AcceptedCase{{"--command", "echo '' \"\""}, 300, {"echo", "", ""}, false, false},
        AcceptedCase{{"--command", "sh -c 'zenuva /s > /dev/null'"},
                     300,
                     {"sh", "-c", "zenuva /s > /dev/null"},
                     false,
                     false}));

// Only a part of the message is compared, so the wording around it may change as long as the
// offending option or value is still named.
struct RefusedCase {
    std::vector<std::string> arguments;
    std::string messagePart;  // what the message must name
};

class RefusedOptionsTest : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedOptionsTest, SaysWhatIsWrong) {
    const RefusedCase& c = GetParam();
    const auto parsed = ParseOptions(Arguments(c.arguments), kDefaultCommand);
    // Stops the test before std::get<OptionError>, which would throw if the arguments had been
    // accepted.
    ASSERT_TRUE(std::holds_alternative<OptionError>(parsed));
    EXPECT_NE(std::get<OptionError>(parsed).message.toStdString().find(c.messagePart),
              std::string::npos)
        << std::get<OptionError>(parsed).message.toStdString();
}

// A missing value and an empty one are told apart: "--timeout" as the last word needs a value,
// while "--timeout=" has the value '' and is refused as a bad number. A command of two blanks
// splits into no words, so there is no program to run.
INSTANTIATE_TEST_SUITE_P(Table, RefusedOptionsTest,
                         ::testing::Values(RefusedCase{{"--timeout"}, "--timeout needs a value"},
                                           RefusedCase{{"--timeout", "0"}, "'0'"},
                                           RefusedCase{{"--timeout", "-5"}, "'-5'"},
                                           RefusedCase{{"--timeout", "32768"}, "1 to 32767"},
                                           RefusedCase{{"--timeout", "1.5"}, "'1.5'"},
                                           RefusedCase{{"--timeout", "ten"}, "'ten'"},
                                           RefusedCase{{"--timeout="}, "''"},
                                           RefusedCase{{"--command"}, "--command needs a value"},
                                           RefusedCase{{"--command", "  "}, "needs a program"},
                                           RefusedCase{{"--command", "zenuva '/s"}, "unterminated"},
                                           RefusedCase{{"--command", "a \"b"}, "unterminated"},
                                           RefusedCase{{"--verbose=yes"}, "takes no value"},
                                           RefusedCase{{"--idle", "5"}, "'--idle'"},
                                           RefusedCase{{"/s"}, "'/s'"}));

// A single quote cannot stand inside single quotes, so the quoting closes, adds an escaped quote
// and opens again: it's here becomes 'it'\''s here'. An empty word has to be written as '' or it
// would vanish when the text is split.
TEST(CommandTextTest, QuotesWhatASplitWouldBreak) {
    EXPECT_EQ(CommandText({"zenuva", "/s"}), "zenuva /s");
    EXPECT_EQ(CommandText({"sh", "-c", "it's here"}), "sh -c 'it'\\''s here'");
    EXPECT_EQ(CommandText({"echo", ""}), "echo ''");
    // What is shown reads back as the same words.
    const QStringList words = {"a b", "c'd", "e\"f", "g\\h"};
    // The whole text goes in as one argument, the value of --command, so the parser's own
    // splitting has to undo the quoting. The four words cover a blank, both kinds of quote and a
    // backslash.
    const auto parsed = ParseOptions({"--command", CommandText(words)}, kDefaultCommand);
    ASSERT_TRUE(std::holds_alternative<LauncherOptions>(parsed));
    EXPECT_EQ(std::get<LauncherOptions>(parsed).command, words);
}

// The default command is passed in, so the help must show the words joined by a blank. The 300 is
// the same timeout the accepted table expects when no --timeout is given.
TEST(HelpTextTest, NamesTheDefaultsAndTheOptions) {
    const std::string help = HelpText(kDefaultCommand).toStdString();
    for (const char* part : {"--timeout SECONDS", "--command CMD", "--verbose", "--help",
                             "default 300", "/usr/bin/zenuva /s"})
        EXPECT_NE(help.find(part), std::string::npos) << part;
}

// The rows fill the offer by position, so reordering the flags in SessionOffer would change what
// each row means without a compile error.
struct ChoiceCase {
    SessionOffer offer;
    WatcherKind expected;
};

class WatcherChoiceTest : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(WatcherChoiceTest, TakesTheFirstOfferedInOrder) {
    EXPECT_EQ(ChooseWatcher(GetParam().offer), GetParam().expected)
        << WatcherName(ChooseWatcher(GetParam().offer)).toStdString();
}

// {ext-idle-notify, org_kde_kwin_idle, mutter's idle monitor, X11 screen saver}
INSTANTIATE_TEST_SUITE_P(
    Table, WatcherChoiceTest,
    ::testing::Values(
        // KDE Plasma 6, newer wlroots: both protocols; the standard one wins.
        ChoiceCase{{true, true, false, true}, WatcherKind::ExtIdleNotify},
        // sway 1.7, KDE Plasma 5 (with Xwayland): KDE's protocol before X11.
        ChoiceCase{{false, true, false, true}, WatcherKind::KdeIdle},
        // GNOME on Wayland: no protocol, the idle monitor; its Xwayland is not used.
        ChoiceCase{{false, false, true, true}, WatcherKind::MutterIdleMonitor},
        ChoiceCase{{false, false, true, false}, WatcherKind::MutterIdleMonitor},
        // A compositor's own protocol before an idle monitor on the bus.
        ChoiceCase{{true, false, true, true}, WatcherKind::ExtIdleNotify},
        // Any other X11 desktop, or a Wayland compositor without either protocol
        // that runs Xwayland.
        ChoiceCase{{false, false, false, true}, WatcherKind::X11ScreenSaver},
        // Nothing to watch with.
        ChoiceCase{{false, false, false, false}, WatcherKind::None}));

// The delay is 0 before any failure, then 2000 doubled each time: the eighth failure gives 256000,
// and the ninth would give 512000 but is held at 300000. Twelve rounds show that it stays there.
TEST(BackOffTest, DoublesUpToTheCeilingAndResetsAfterAGoodRun) {
    BackOff backOff;
    EXPECT_EQ(backOff.Delay().count(), 0);
    std::vector<long> delays;
    for (int i = 0; i < 12; ++i) {
        backOff.Failed();
        delays.push_back(static_cast<long>(backOff.Delay().count()));
    }
    EXPECT_EQ(delays, (std::vector<long>{2000, 4000, 8000, 16000, 32000, 64000, 128000, 256000,
                                         300000, 300000, 300000, 300000}));
    backOff.Succeeded();
    EXPECT_EQ(backOff.Delay().count(), 0);
    // A failure after a good run starts again from 2000, so the success must clear the history of
    // failures and not only the current delay.
    backOff.Failed();
    EXPECT_EQ(backOff.Delay().count(), 2000);
}

}  // namespace
