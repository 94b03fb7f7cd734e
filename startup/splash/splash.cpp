// Splash <picture>: shows the picture, centred and without taking the focus, in a window titled
// "Splash" until its input says "close" or ends (the program that started it closed the pipe or
// quit). A picture that cannot be read ends it at once.
#include <QApplication>
#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QSocketNotifier>
#include <unistd.h>

int main(int argc, char *argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    if (argc != 2)
        return 2;
    QImageReader reader(QString::fromLocal8Bit(argv[1]));
    reader.setDecideFormatFromContent(true);
    const QImage picture = reader.read();
    if (picture.isNull())
        return 1;

    QLabel window;
    window.setWindowTitle("Splash");
    window.setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint |
                          Qt::WindowDoesNotAcceptFocus);
    window.setAttribute(Qt::WA_ShowWithoutActivating);
    window.setPixmap(QPixmap::fromImage(picture));
    window.resize(picture.size());
    if (QScreen *s = QGuiApplication::primaryScreen())
        window.move(s->geometry().center() - window.rect().center());
    window.show();

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QByteArray line;
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[256];
        const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            input.setEnabled(false);
            app.quit(); // end of input
            return;
        }
        line.append(buffer, n);
        if (line.contains("close"))
            app.quit();
    });
    return app.exec();
}
