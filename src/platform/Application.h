// The application object: starts the toolkit, creates the forms, runs the event
// loop and shows an exception that reaches the program's entry.
#pragma once

#include <cstdint>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "Component.h"
#include "Exception.h"

class TForm;

class TApplication : public TComponent {
  public:
    TApplication(int argc, char** argv);
    ~TApplication() override;

    void Initialize() {}

    // The icon of every window of the program, a picture in XPM form.
    void SetIcon(const char* const* xpm);

    // Creates a form owned by the application. The reference is set before the
    // form's constructor runs, so that code inside it can reach the form through
    // the reference. The first form created becomes the main form.
    template <class T>
    void CreateForm(T*& reference) {
        StartGui();
        void* memory = ::operator new(sizeof(T));
        reference = static_cast<T*>(memory);
        try {
            new (memory) T(this);
        } catch (...) {
            ::operator delete(memory);
            reference = nullptr;
            throw;
        }
        Adopt(reference);
    }

    // Shows the main form and runs the event loop; returns at once without one.
    void Run();
    void ShowException(const std::exception& e);

    TForm* MainForm() const { return mainForm_; }
    const std::vector<std::string>& Arguments() const { return arguments_; }

    // Starts the toolkit if it is not running yet. Throws Exception when no
    // display can be reached.
    void StartGui();

  private:
    void Adopt(TForm* form);
    // Runs the platform's event loop until the program quits.
    void RunEventLoop();

    char* programName_;
    std::vector<std::string> arguments_;
    TForm* mainForm_ = nullptr;
    const char* const* icon_ = nullptr;
    struct Gui;
    Gui* gui_ = nullptr;
};

extern TApplication* Application;

// The command-line argument at index (0 is the program); empty past the end.
std::string ParamStr(int index);

// Ends the process at once with the status, with all open output flushed. No
// destructor runs: the windows live until the process ends.
[[noreturn]] void TerminateProcess(int status);
