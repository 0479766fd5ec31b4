// The Windows build under Wine, for the end-to-end tests: one private Wine prefix
// for a whole test binary (the one WINEPREFIX names, else a temporary one), a
// wineserver kept running for it so that each start is quick, and where the
// program keeps its settings in that prefix.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "ChildProcess.h"

class WineProgram {
  public:
    // Makes the prefix if need be and starts its wineserver. Throws
    // std::runtime_error when the prefix cannot be made or the program is missing.
    explicit WineProgram(std::filesystem::path program);
    // Ends every program of the prefix and its wineserver; removes a temporary prefix.
    ~WineProgram();
    WineProgram(const WineProgram&) = delete;
    WineProgram& operator=(const WineProgram&) = delete;

    const std::filesystem::path& Program() const { return program_; }
    const std::filesystem::path& Prefix() const { return prefix_; }
    // scripts/lib/wine-run.sh, which runs a Windows program in the prefix.
    static std::filesystem::path Runner();
    // The settings file as the program on Windows places it: the user's roaming
    // application data folder in the prefix.
    std::filesystem::path SettingsPath() const;
    // The desktop's resolution for the programs started after: the user's
    // LogPixels in the prefix's registry, which Wine reads before the machine's.
    // None removes the value, leaving the prefix's own (96). Throws
    // std::runtime_error when the registry cannot be changed.
    void SetDotsPerInch(std::optional<int> dotsPerInch) const;

  private:
    std::filesystem::path program_;
    std::filesystem::path temporaryFolder_;
    std::filesystem::path prefix_;
    std::unique_ptr<ChildProcess> server_;
};

// The zenuva.scr under test: the one this build was configured with, or the one
// the environment variable ZENUVA_E2E_SCR names.
std::filesystem::path ZenuvaScr();
