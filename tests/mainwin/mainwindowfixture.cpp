#include "mainwindowfixture.h"

#include "shell/programfolder.h"
#include "skins/skinstate.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>

void UseTestSkin() {
    SkinState& skin = CurrentSkin();
    skin = SkinState{};
    skin.SkinPath = ProgramFile(QStringLiteral("Skins/Test/"));
    QDir().mkpath(skin.SkinPath);
    QImage picture(16, 16, QImage::Format_RGB32);
    // Each name gets a dark cyan normal picture and a cyan picture with an "o" suffix, so normal
    // and highlighted differ.
    for (const QString& name : {QStringLiteral("btn"), QStringLiteral("btnFnd"),
                                QStringLiteral("btnIns"), QStringLiteral("btnPaste")}) {
        picture.fill(Qt::darkCyan);
        picture.save(skin.SkinPath + name + QStringLiteral(".jpg"));
        picture.fill(Qt::cyan);
        picture.save(skin.SkinPath + name + QStringLiteral("o.jpg"));
    }
    // Colours are packed as red + 256 * green + 65536 * blue.
    skin.SkinTextColor = 230 + 256 * 230 + 65536 * 230;
    skin.SkinHeadingColor = 255 + 256 * 128;
    skin.SkinBackColor = 20 + 256 * 30 + 65536 * 60;
}

void MainWindowFixture::TearDown() {
    // The window goes first, since it still uses the skin and the catalogue.
    m_main.reset();
    CurrentSkin() = SkinState{};
    CatalogueFixture::TearDown();
}

MainWindow::Dialogs MainWindowFixture::StandInDialogs() {
    MainWindow::Dialogs dialogs;
    // One empty callable is assigned to all three, so they open nothing.
    dialogs.dvdMenu = dialogs.additionalInfo = dialogs.slideShow = [] {};
    return dialogs;
}

void MainWindowFixture::showMainWindow(MainWindow::Dialogs dialogs) {
    OpenCatalogue(m_catalogue);
    ASSERT_TRUE(m_catalogue.isAvailable());
    m_main = std::make_unique<MainWindow>(m_catalogue);
    m_main->setDialogs(std::move(dialogs));
    m_main->resize(1024, 768);
    m_main->Initialise();
    m_main->show();
}

bool HasTheTwoTestScreens() {
    // Checks only the screen count and the primary screen's size.
    return QGuiApplication::screens().size() == 2 &&
           QGuiApplication::primaryScreen()->size() == QSize(1920, 1080);
}
