// Printing the current disc: a picture of the window on one page of Shelvio.pdf.
#include "mainwin/ui/mainwindow.h"
#include "output/print/picturepdf.h"
#include "shell/programfolder.h"
#include "shell/services.h"
#include "shell/settingnames.h"

#include <QCoreApplication>
#include <QImage>

namespace {

constexpr char16_t kPrintFile[] = u"Shelvio.pdf";

}  // namespace

void MainWindow::PrintSelectedDisc(bool preview) {
    Status written;
    {
        const BusyPointer busy;
        SetPrintLook(false);
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
        // The window takes its maximised size and lays itself out before it is pictured;
        // the user's clicks and keys wait.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        // Drawn straight from the window: the clipboard stays the user's, and no window
        // manager is needed.
        const QImage picture = grab().toImage();
        written = output::WritePicturePdf(picture, setting::PgSize.read(),
                                          ProgramFile(QString::fromUtf16(kPrintFile)));
        SetPrintLook(true);
    }
    if (!written) {
        ShowError(written.error().number, written.error().description);
        return;
    }
    if (preview)
        ShellOpen(QString::fromUtf16(kPrintFile), ProgramFolder(), QStringLiteral("Open"), 1);
    else
        ShellOpen(QString::fromUtf16(kPrintFile), ProgramFolder(), QStringLiteral("Print"), 0);
}
