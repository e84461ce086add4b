#include "app/summarywindow.h"
#include "shell/programfolder.h"
#include "shell/settings.h"
#include "shell/ui/widgetservices.h"
#include "store/catalogue.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Shelvio"));
    InstallServices(std::make_unique<WidgetServices>());

    // The settings key exists before the catalogue is opened, so the default paths of a
    // first start are stored.
    PrepareProgramFolder();
    CreateSettingsKey();
    OpenCatalogue();

    SummaryWindow window(TheCatalogue());
    window.show();
    return QApplication::exec();
}
