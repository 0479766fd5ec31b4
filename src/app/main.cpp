// zenuva: a full-screen screen saver. "zenuva /s" runs it.
#include "Application.h"
#include "Entry.h"

namespace {
#include "zenuva.xpm"
}

int main(int argc, char** argv) {
    TApplication application(argc, argv);
    application.SetIcon(zenuva);
    return SaverMain();
}
