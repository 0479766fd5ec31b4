// What the application object does alike on every platform: it keeps the command
// line, takes the first form made as the main form, and shows that form before
// the platform's event loop runs.
#include "Application.h"

#include "Form.h"

TApplication* Application = nullptr;

TApplication::TApplication(int argc, char** argv)
    : TComponent(nullptr),
      programName_(argc > 0 ? argv[0] : nullptr),
      arguments_(argv, argv + argc) {
    Application = this;
}

void TApplication::Adopt(TForm* form) {
    if (!mainForm_) mainForm_ = form;
}

void TApplication::Run() {
    if (!mainForm_) return;
    mainForm_->Show();
    RunEventLoop();
}
