#include "app/startup.h"
#include "mainwin/ui/mainwindow.h"
#include "shell/programfolder.h"
#include "shell/ui/widgetservices.h"
#include "skins/ui/dialogskin.h"
#include "trailers/player/trailerplayerwindow.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char** argv) {
    // The trailer player's browser engine draws with OpenGL contexts shared from the start.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Shelvio"));
    InstallServices(std::make_unique<WidgetServices>(SkinMessageBox));
    UseBrowserTrailerPlayer();
    PrepareProgramFolder();
    const std::unique_ptr<MainWindow> main = RunStartup();
    // Benchmarks and smoke tests time a whole start: the program ends as soon as the first
    // disc has been drawn.
    if (qEnvironmentVariableIsSet("SHELVIO_QUIT_AFTER_START"))
        QTimer::singleShot(0, &app, [&main] {
            main->repaint();
            QApplication::quit();
        });
    return QApplication::exec();
}
