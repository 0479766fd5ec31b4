// Without XDG_RUNTIME_DIR (a session started by hand, a host's stripped
// environment) Qt warns once that it falls back to a folder of its own under
// /tmp; the saver keeps nothing there, so the warning is dropped. Every other
// message goes on to the toolkit's own handler.
#include "QuietToolkit.h"

#include <QString>
#include <QtGlobal>

namespace {

constexpr const char* kRuntimeDirFallback = "QStandardPaths: XDG_RUNTIME_DIR not set";

QtMessageHandler toolkitHandler = nullptr;

void DropHarmless(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtWarningMsg && text.startsWith(QLatin1String(kRuntimeDirFallback))) return;
    toolkitHandler(type, context, text);
}

}  // namespace

void DropHarmlessToolkitWarnings() {
    if (!toolkitHandler) toolkitHandler = qInstallMessageHandler(DropHarmless);
}
