// The main window's menu bar.
#include "mainwin/ui/mainwindow.h"

#include "shell/programfolder.h"
#include "shell/services.h"
#include "store/catalogue.h"

#include <QMenuBar>

namespace {

// Commands whose windows arrive later are present, and disabled until then.
QAction* addItem(QMenu* menu, const QString& name, const QString& caption,
                 const QKeySequence& shortcut = {}, bool enabled = true) {
    // Each action gets an object name. Its shortcut uses Qt::ApplicationShortcut, so it fires
    // while any window of the application is active. An empty key sequence leaves the action with
    // no shortcut.
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    action->setShortcut(shortcut);
    action->setShortcutContext(Qt::ApplicationShortcut);
    action->setEnabled(enabled);
    return action;
}

QMenu* addMenu(QMenuBar* bar, QMenu* parent, const QString& name, const QString& caption) {
    // With a null parent the menu goes on the bar; otherwise it becomes a submenu of parent.
    QMenu* menu = parent ? parent->addMenu(caption) : bar->addMenu(caption);
    menu->setObjectName(name);
    return menu;
}

}  // namespace

// The m_dialogs commands are std::function values that may be empty; an empty one makes its menu
// item do nothing.
void MainWindow::runCommand(const std::function<void()>& command) {
    if (command) command();
}

void MainWindow::ExportTextList() {
    // Both exports work on the current selection through the catalogue's connection.
    m_export.exportTextList(*this, m_selection.current(), m_catalogue.connection());
}

void MainWindow::ExportWebPage(bool dhtml) {
    m_export.exportWebPage(*this, dhtml, m_selection.current(), m_catalogue.connection());
}

// Builds File, Edit, View and Help in that order, each holding its items in the order they are
// added. m_skinsMenu is created here, empty, under View, so this must run before BuildSkinsMenu or
// ChooseInstalledSkin use it.
void MainWindow::createMenus() {
    QMenuBar* bar = menuBar();
    QMenu* file = addMenu(bar, nullptr, QStringLiteral("mnuFile"), QStringLiteral("&File"));
    connect(addItem(file, QStringLiteral("mnuFileNew"), QStringLiteral("&New DVD"),
                    QKeySequence(QStringLiteral("Ctrl+N"))),
            &QAction::triggered, this, [this] { runCommand(m_dialogs.newDisc); });
    connect(addItem(file, QStringLiteral("mnuFileImport"), QStringLiteral("&Import...")),
            &QAction::triggered, this, [this] { runCommand(m_dialogs.importCollection); });
    QMenu* exportMenu =
        addMenu(bar, file, QStringLiteral("mnuFileExport"), QStringLiteral("&Export DVD List"));
    connect(addItem(exportMenu, QStringLiteral("mnuFileExprt"), QStringLiteral("&Text"),
                    QKeySequence(QStringLiteral("Ctrl+L"))),
            &QAction::triggered, this, [this] { ExportTextList(); });
    connect(addItem(exportMenu, QStringLiteral("mnuFileExprtH"), QStringLiteral("&HTML"),
                    QKeySequence(QStringLiteral("Ctrl+W"))),
            &QAction::triggered, this, [this] { ExportWebPage(false); });
    connect(addItem(exportMenu, QStringLiteral("mnuFileExprtDH"), QStringLiteral("&DHTML")),
            &QAction::triggered, this, [this] { ExportWebPage(true); });
    exportMenu->addSeparator();
    connect(addItem(exportMenu, QStringLiteral("mnuFileExprtCsv"), QStringLiteral("&CSV...")),
            &QAction::triggered, this, [this] { runCommand(m_dialogs.exportCsv); });
    connect(addItem(exportMenu, QStringLiteral("mnuFileExprtTc"), QStringLiteral("T&ellico...")),
            &QAction::triggered, this, [this] { runCommand(m_dialogs.exportTellico); });
    connect(addItem(file, QStringLiteral("mnuFilePrint"), QStringLiteral("&Print"),
                    QKeySequence(QStringLiteral("Ctrl+P"))),
            &QAction::triggered, this, [this] { runCommand(m_dialogs.print); });
    file->addSeparator();
    connect(addItem(file, QStringLiteral("mnuFileQuit"), QStringLiteral("&Quit"),
                    QKeySequence(QStringLiteral("Ctrl+Q"))),
            &QAction::triggered, this, &QWidget::close);

    QMenu* edit = addMenu(bar, nullptr, QStringLiteral("mnuEdit"), QStringLiteral("&Edit"));
    connect(addItem(edit, QStringLiteral("mnuEditSrch"), QStringLiteral("&Search DVDs"),
                    QKeySequence(QStringLiteral("Ctrl+S"))),
            &QAction::triggered, this, [this] { runCommand(m_dialogs.search); });
    // The trailing spaces in captions such as this one are kept in the shown menu text.
    connect(addItem(edit, QStringLiteral("mnuEditCheck"), QStringLiteral("Chec&k Out/In    "),
                    QKeySequence(QStringLiteral("Ctrl+K"))),
            &QAction::triggered, this, [this] { runCommand(m_dialogs.checkOutIn); });
    connect(addItem(edit, QStringLiteral("mnuEditChkHistory"), QStringLiteral("Check Out &History"),
                    QKeySequence(QStringLiteral("Ctrl+H"))),
            &QAction::triggered, this, [this] { runCommand(m_dialogs.history); });
    edit->addSeparator();
    connect(addItem(edit, QStringLiteral("mnuEditEdit"), QStringLiteral("&Edit DVD"),
                    QKeySequence(QStringLiteral("Ctrl+E"))),
            &QAction::triggered, this, [this] { runCommand(m_dialogs.editDisc); });
    connect(addItem(edit, QStringLiteral("mnuEditDelete"), QStringLiteral("&Delete DVD"),
                    QKeySequence(QStringLiteral("Ctrl+D"))),
            &QAction::triggered, this, [this] { runCommand(m_dialogs.deleteDisc); });
    edit->addSeparator();
    connect(addItem(edit, QStringLiteral("mnuEditSet"), QStringLiteral("&Settings..."),
                    QKeySequence(QStringLiteral("Ctrl+G"))),
            &QAction::triggered, this, [this] { runCommand(m_dialogs.settings); });

    QMenu* view = addMenu(bar, nullptr, QStringLiteral("mnuView"), QStringLiteral("&View"));
    connect(addItem(view, QStringLiteral("mnuViewNormal"), QStringLiteral("&Normal View"),
                    QKeySequence(Qt::Key_F5)),
            &QAction::triggered, this, [this] { ShowNormalView(); });
    connect(addItem(view, QStringLiteral("mnuViewThumb"), QStringLiteral("Thum&bnail View"),
                    QKeySequence(Qt::Key_F6)),
            &QAction::triggered, this, [this] { ShowThumbView(); });
    connect(addItem(view, QStringLiteral("mnuViewSlide"), QStringLiteral("Slide S&how"),
                    QKeySequence(Qt::Key_F7)),
            &QAction::triggered, this, [this] { m_dialogs.slideShow(); });
    view->addSeparator();
    connect(addItem(view, QStringLiteral("mnuViewPrev"), QStringLiteral("&Previous DVD    "),
                    QKeySequence(Qt::Key_F8)),
            &QAction::triggered, this, [this] { PrevDVD(37); });
    connect(addItem(view, QStringLiteral("mnuViewMenu"), QStringLiteral("DVD &Menu   "),
                    QKeySequence(QStringLiteral("Ctrl+M"))),
            &QAction::triggered, this, [this] { m_dialogs.dvdMenu(); });
    connect(addItem(view, QStringLiteral("mnuViewNext"), QStringLiteral("&Next DVD"),
                    QKeySequence(Qt::Key_F9)),
            &QAction::triggered, this, [this] { NextDVD(39); });
    view->addSeparator();
    m_skinsMenu = addMenu(bar, view, QStringLiteral("mnuViewSkins"), QStringLiteral("&Skins"));
    view->addSeparator();
    connect(
        addItem(view, QStringLiteral("mnuViewInfo"), QStringLiteral("&Additional Information  "),
                QKeySequence(QStringLiteral("Ctrl+I"))),
        &QAction::triggered, this, [this] { m_dialogs.additionalInfo(); });
    connect(addItem(view, QStringLiteral("mnuViewTrailers"), QStringLiteral("&Find Trailers"),
                    QKeySequence(QStringLiteral("Ctrl+T"))),
            &QAction::triggered, this, [this] { runCommand(m_dialogs.trailers); });
    connect(addItem(view, QStringLiteral("mnuViewTotal"), QStringLiteral("&Total DVD Value"),
                    QKeySequence(QStringLiteral("Ctrl+U"))),
            &QAction::triggered, this, [this] { ShowTotalValue(); });

    QMenu* help = addMenu(bar, nullptr, QStringLiteral("mnuHelp"), QStringLiteral("&Help"));
    connect(addItem(help, QStringLiteral("mnuHelpHelp"), QStringLiteral("Shelvio &Help..."),
                    QKeySequence(Qt::Key_F1)),
            &QAction::triggered, this, [] {
                ShellOpen(QStringLiteral("ShelvioHelp.pdf"), ProgramFolder(),
                          QStringLiteral("Open"), 1);
            });
    connect(addItem(help, QStringLiteral("mnuHelpDR"), QStringLiteral("&Detect && Repair")),
            &QAction::triggered, this, [this] { runCommand(m_dialogs.detectRepair); });
    connect(addItem(help, QStringLiteral("mnuHelpUpdate"), QStringLiteral("Auto &Update...")),
            &QAction::triggered, this, [this] { runCommand(m_dialogs.update); });
    connect(addItem(help, QStringLiteral("mnuHelpAbout"), QStringLiteral("&About Shelvio...")),
            &QAction::triggered, this, [this] { runCommand(m_dialogs.about); });
}
