// The add and remove command on the settings file: read whole, edited by
// ProgramsList, and saved through a temporary file renamed over it with its mode
// kept, so that the file holds either all its old bytes or all the new ones.
#include "ListCommand.h"

#include <optional>
#include <string>
#include <system_error>

#include "ProgramsList.h"
#include "WholeFile.h"

namespace {

namespace fs = std::filesystem;

// XScreenSaver's own file is some ten kilobytes; anything far larger is not one.
constexpr size_t kMaxFileBytes = size_t{1} << 20;

constexpr std::string_view kUnchanged = "; it is left as it was.";

}  // namespace

int RunListCommand(ListAction action, const fs::path& file, std::string_view moduleCommand,
                   std::ostream& out, std::ostream& err) {
    const std::string name = file.string();
    // A link (to a file kept with other dotfiles, say) stays a link: its target is
    // what changes.
    fs::path target = file;
    std::error_code error;
    if (fs::is_symlink(file, error)) {
        target = fs::canonical(file, error);
        if (error) {
            err << "cannot follow the link " << name << ": " << error.message() << kUnchanged
                << "\n";
            return kListFailed;
        }
    }

    std::string bytes;
    const ReadOutcome read = ReadFileBlocks(target, kMaxFileBytes + 1, [&](std::string_view block) {
        bytes += block;
        return true;
    });
    if (read == ReadOutcome::Failed) {
        err << "cannot read " << name << kUnchanged << "\n";
        return kListFailed;
    }
    if (bytes.size() > kMaxFileBytes) {
        err << "cannot understand " << name << ": it is too large for XScreenSaver's settings"
            << kUnchanged << "\n";
        return kListFailed;
    }
    const bool missing = read == ReadOutcome::Missing;

    ListEdit edit{ListOutcome::NotListed, {}, {}};
    if (action == ListAction::Add) {
        edit = AddToProgramsList(missing ? std::nullopt : std::optional<std::string_view>(bytes),
                                 moduleCommand);
    } else if (!missing) {
        edit = RemoveFromProgramsList(bytes);
    }

    switch (edit.outcome) {
        case ListOutcome::Unreadable:
            err << "cannot understand " << name << ": " << edit.problem << kUnchanged << "\n";
            return kListFailed;
        case ListOutcome::AlreadyListed:
            out << "Zenuva is already in the list of " << name << "; nothing changed.\n";
            return kListDone;
        case ListOutcome::Disabled:
            out << "Zenuva is in the list of " << name
                << ", disabled (its line begins with \"-\"); it stays disabled. Tick it in "
                   "xscreensaver-settings to use it.\n";
            return kListDone;
        case ListOutcome::NotListed:
            if (missing) {
                out << "There is no " << name << "; nothing to take out.\n";
            } else {
                out << "Zenuva is not in the list of " << name << "; nothing changed.\n";
            }
            return kListDone;
        case ListOutcome::Added:
        case ListOutcome::Removed: break;
    }

    if (const SaveResult saved = SaveFileWhole(target, edit.text); !saved) {
        err << "cannot write " << name << ": " << saved.reason << kUnchanged << "\n";
        return kListFailed;
    }
    if (edit.outcome == ListOutcome::Removed) {
        out << "Zenuva taken out of the list of " << name << ".\n";
    } else {
        out << "Zenuva added to the list of " << name << (missing ? " (a new file)" : "")
            << ". Choose it in xscreensaver-settings.\n";
    }
    return kListDone;
}
