#include "app/startup.h"

#include "app/commands.h"
#include "mainwin/ui/mainwindow.h"
#include "shell/programfolder.h"
#include "shell/services.h"
#include "shell/settingnames.h"
#include "shell/settings.h"
#include "shell/ui/splashwindow.h"
#include "skins/skinstate.h"
#include "store/catalogue.h"
#include "update/schedule.h"
#include "update/ui/updatewindow.h"
#include "update/version.h"
#include "update/versioncheck.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QScreen>

std::unique_ptr<MainWindow> RunStartup() {
    SplashWindow splash(VersionText());
    splash.show();
    splash.refresh();
    const auto step = [&splash](const QString& status, int progress) {
        if (!status.isEmpty()) splash.setStatus(status);
        splash.setProgress(progress);
        splash.refresh();
    };

    step(QStringLiteral("Connecting to database..."), 400);
    // The settings key exists before the catalogue is opened, so a first start stores the
    // default catalogue paths.
    CreateSettingsKey();
    OpenCatalogue();

    step(QStringLiteral("Loading images..."), 600);
    const QScreen* screen = QGuiApplication::primaryScreen();
    LoadSkin(CurrentSkin(), screen ? screen->size() : QSize(1920, 1080),
             [&step](int progress) { step(QString(), progress); });

    step(QStringLiteral("Loading settings..."), 2800);
    UpdateFlags& flags = UpdateState();
    ApplyUpdateSchedule(flags, QDateTime::currentDateTime());
    if (!flags.NoUpdate) StartupUpdateCheck(flags, step);
    // A newer version opens the updater in place of the main window, which follows on Cancel.
    const bool offerUpdate = !flags.NoUpdate && !flags.SiteUnreachable;

    splash.close();
    auto main = std::make_unique<MainWindow>(TheCatalogue());
    ConnectMainWindowCommands(*main, TheCatalogue());
    main->Initialise();
    const auto showMain = [window = main.get()] {
        window->show();
        window->activateWindow();
        if (setting::View.read() == settingvalue::ViewThumb) window->ShowThumbView();
        // Without a catalogue the main window opens empty and the settings window follows
        // it, on the database path. (An empty catalogue shows no disc either, and needs
        // nothing.)
        if (!window->selection().shownDisc() && !TheCatalogue().isAvailable())
            OpenSettingsOnDatabasePath(*window, TheCatalogue());
    };
    if (offerUpdate)
        OpenUpdaterAtStartup(*main, showMain);
    else
        showMain();
    return main;
}
