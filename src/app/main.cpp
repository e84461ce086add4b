#include "app/startup.h"
#include "mainwin/ui/mainwindow.h"
#include "shell/programfolder.h"
#include "shell/ui/widgetservices.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Shelvio"));
    InstallServices(std::make_unique<WidgetServices>());
    PrepareProgramFolder();
    const std::unique_ptr<MainWindow> main = RunStartup();
    return QApplication::exec();
}
