/*
 * Runs Help's repair. Unless the program lives under /usr, it downloads the whole installer into
 * memory under a busy pointer, writes it to InstallerSavePath and hands it to
 * RunVerifiedInstaller. Once the installer has started, it closes the main window and ends the
 * program. Each failure shows its message and returns with the program still running; hooks let
 * tests give the program path and the ending.
 */
#include "update/ui/detectrepair.h"

#include "shell/services.h"
#include "update/installer.h"
#include "update/updatedownload.h"
#include "web/fetcher.h"

#include <QApplication>
#include <QFile>
#include <QWidget>

namespace {

constexpr int kFileAccessError = 75;
constexpr int kInputPastEnd = 62;

// As long as the updater's own download may take.
constexpr std::chrono::milliseconds kRepairTimeLimit{std::chrono::hours(2)};

}  // namespace

void DetectAndRepair(QWidget& main, const DetectRepairHooks& hooks) {
    const QString programPath =
        hooks.programPath.isEmpty() ? QApplication::applicationFilePath() : hooks.programPath;
    if (IsPackageManagedInstall(programPath)) {
        ShowInfo(QString(kPackageManagerText));
        return;
    }
    const QString path = InstallerSavePath();
    {
        BusyPointer busy;
        Fetcher fetcher;
        const FetchResult fetched = fetcher.fetchAndWait({.address = InstallerUrl(),
                                                          .sizeLimit = kInstallerMaxBytes,
                                                          .timeLimit = kRepairTimeLimit});
        if (!fetched.isAnswered()) {
            ShowError(fetched.networkError, fetched.errorText);
            return;
        }
        // An answered but empty body would leave nothing to verify, so it is reported before any
        // file is touched.
        if (fetched.body.isEmpty()) {
            ShowError(kInputPastEnd, QStringLiteral("Input past end of file"));
            return;
        }
        // A stale file is removed first, and a failed open, a short write or a failed flush
        // removes the partial file so no half installer stays behind.
        QFile::remove(path);
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(fetched.body) != fetched.body.size() ||
            !out.flush()) {
            out.close();
            QFile::remove(path);
            ShowError(kFileAccessError, QStringLiteral("Path/File access error"));
            return;
        }
    }
    if (Status started = RunVerifiedInstaller(path); !started) {
        Services().resetPointer();
        Services().showMessage({.icon = MessageIcon::Critical,
                                .title = UpdateErrorTitle(),
                                .text = started.error().description});
        return;
    }
    // Reached only once the installer has started.
    main.close();
    if (hooks.endProgram)
        hooks.endProgram();
    else
        QApplication::quit();
}
