// kwin_screenshot [--cursor] NAME: writes what KWin shows on the output NAME to
// stdout as a binary PPM, through KWin's screenshot interface
// (org.kde.KWin.ScreenShot2.CaptureScreen) on the session bus. KWin writes the
// pixels into a pipe the caller hands it and describes them in its answer.
// With --cursor the pointer is drawn in as KWin shows it. Exits 0 on success,
// 1 with KWin's error otherwise, 2 on a bad command line.
#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>
#include <QImage>
#include <QVariantMap>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QStringList arguments = application.arguments().mid(1);
    const bool cursor = arguments.removeAll("--cursor") > 0;
    if (arguments.size() != 1) {
        std::fprintf(stderr, "usage: kwin_screenshot [--cursor] OUTPUT\n");
        return 2;
    }
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
        std::perror("kwin_screenshot: pipe");
        return 1;
    }
    QDBusMessage answer;
    {
        QDBusMessage call =
            QDBusMessage::createMethodCall("org.kde.KWin", "/org/kde/KWin/ScreenShot2",
                                           "org.kde.KWin.ScreenShot2", "CaptureScreen");
        const QVariantMap options = {{"include-cursor", cursor}, {"native-resolution", true}};
        call.setArguments(
            {arguments[0], options, QVariant::fromValue(QDBusUnixFileDescriptor(pipeEnds[1]))});
        answer = QDBusConnection::sessionBus().call(call);
    }
    // The message held a copy of the writing end, gone with it; KWin holds
    // another: the read below ends when KWin has written everything and closed it.
    close(pipeEnds[1]);
    if (answer.type() == QDBusMessage::ErrorMessage) {
        std::fprintf(stderr, "kwin_screenshot: %s\n", qPrintable(answer.errorMessage()));
        close(pipeEnds[0]);
        return 1;
    }
    const auto results = qdbus_cast<QVariantMap>(answer.arguments().value(0));
    const int width = results.value("width").toInt();
    const int height = results.value("height").toInt();
    const int stride = results.value("stride").toInt();
    const auto format = static_cast<QImage::Format>(results.value("format").toInt());

    QByteArray data;
    char buffer[65536];
    for (;;) {
        const ssize_t count = read(pipeEnds[0], buffer, sizeof buffer);
        if (count > 0) {
            data.append(buffer, count);
        } else if (count == 0) {
            break;
        } else if (errno != EINTR) {
            std::perror("kwin_screenshot: read");
            return 1;
        }
    }
    close(pipeEnds[0]);
    if (width <= 0 || height <= 0 || data.size() < qsizetype(stride) * height) {
        std::fprintf(stderr, "kwin_screenshot: %lld bytes for %dx%d (stride %d)\n",
                     static_cast<long long>(data.size()), width, height, stride);
        return 1;
    }
    const QImage image =
        QImage(reinterpret_cast<const uchar*>(data.constData()), width, height, stride, format)
            .convertToFormat(QImage::Format_RGB888);
    std::printf("P6\n%d %d\n255\n", width, height);
    for (int y = 0; y < height; ++y)
        std::fwrite(image.constScanLine(y), 3, width, stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
