/*
 * Puts the program's user-interface services onto Qt widgets and the desktop: message boxes, file
 * dialogs, opening documents with the desktop's programs, printing through lp, and the wait
 * cursor. Free helpers turn the program's own formats into Qt's: CR line breaks into LF,
 * pipe-separated filter strings into dialog filters, and a document with its folder into a URL.
 * shellOpen sends the "Print" verb to SendToPrinter and every other verb to QDesktopServices. Busy
 * calls stack override cursors, and resetPointer clears the whole stack.
 */
#include "shell/ui/widgetservices.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QProcess>
#include <QUrl>

namespace {

// MessageIcon::None, and any value not listed, falls through to NoIcon.
QMessageBox::Icon boxIcon(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Information:
            return QMessageBox::Information;
        case MessageIcon::Question:
            return QMessageBox::Question;
        case MessageIcon::Critical:
            return QMessageBox::Critical;
        case MessageIcon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

// How long lp may take to queue a document; CUPS answers in well under a second.
constexpr int kLpStartMs = 10'000;
// The longest wait for lp to exit once it has started; a time-out is reported in whole seconds
// (30).
constexpr int kLpFinishMs = 30'000;
// The most of lp's own words a message repeats.
constexpr qsizetype kLpMessageChars = 500;

bool isWebAddress(const QString& document) {
    return document.contains(QLatin1StringView("://")) ||
           document.startsWith(QLatin1StringView("www."), Qt::CaseInsensitive);
}

}  // namespace

QString DisplayText(const QString& text) {
    QString shown = text;
    // CR LF must go first: replacing lone CRs first would turn "a\r\nb" into "a\n\nb".
    shown.replace(QLatin1StringView("\r\n"), QLatin1StringView("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

QString ShellOpenPath(const QString& document, const QString& folder) {
    // An absolute document keeps its own path; a relative one is resolved against folder, or
    // against the current directory when folder is empty; cleanPath then folds "..", so folder
    // "/data" with "../x.pdf" gives "/x.pdf".
    if (folder.isEmpty()) return QDir::cleanPath(QDir::current().absoluteFilePath(document));
    return QDir::cleanPath(QDir(folder).absoluteFilePath(document));
}

QUrl ShellOpenUrl(const QString& document, const QString& folder) {
    if (isWebAddress(document)) return QUrl::fromUserInput(document);
    return QUrl::fromLocalFile(ShellOpenPath(document, folder));
}

MessageAnswer WidgetServices::showMessage(const MessageBoxRequest& request) {
    // Only YesNo gives Yes and No buttons; every other buttons value gets a single OK button and
    // always answers Ok.
    const bool question = request.buttons == MessageButtons::YesNo;
    QMessageBox box(boxIcon(request.icon), request.title, DisplayText(request.text),
                    question ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok,
                    QApplication::activeWindow());
    // The look is applied after the box is built, so it can change anything the constructor set.
    if (m_look) m_look(box);
    const int clicked = box.exec();
    if (!question) return MessageAnswer::Ok;
    // Any result other than Yes, such as closing the box, counts as No.
    return clicked == QMessageBox::Yes ? MessageAnswer::Yes : MessageAnswer::No;
}

// The show mode has no counterpart here: the desktop decides how its program appears,
// and printing shows nothing anyway.
QString DialogNameFilters(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList entries;
    // Entries come in description/pattern pairs; a last description without patterns is dropped,
    // so "A|*.a|B" gives only "A (*.a)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        entries << parts[i] + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return entries.join(QStringLiteral(";;"));
}

QString WidgetServices::chooseOpenFile(const FileDialogRequest& request) {
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), request.title,
                                        request.startFolder, DialogNameFilters(request.filter));
}

// The dialog asks before an existing file is replaced, and adds no default extension.
QString WidgetServices::chooseSaveFile(const FileDialogRequest& request) {
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), request.title,
                                        request.startFolder, DialogNameFilters(request.filter));
}

void WidgetServices::shellOpen(const QString& document, const QString& folder, const QString& verb,
                               int /*showMode*/) {
    // An empty document is ignored for every verb.
    if (document.isEmpty()) return;
    if (verb.compare(QLatin1StringView("Print"), Qt::CaseInsensitive) == 0) {
        if (const std::optional<QString> failure = SendToPrinter(ShellOpenPath(document, folder))) {
            // The wait cursor is cleared first, so the error box is not shown under an hourglass.
            resetPointer();
            showMessage({MessageIcon::Critical, ErrorTitle(),
                         QStringLiteral("The PDF could not be sent to the printer: ") + *failure,
                         MessageButtons::Ok});
        }
        return;
    }
    // The result is not looked at: with no program for the document nothing happens.
    QDesktopServices::openUrl(ShellOpenUrl(document, folder));
}

std::optional<QString> SendToPrinter(const QString& path) {
    QProcess lp;
    // The path is one argument of lp's own; no shell sees it.
    lp.setProgram(QStringLiteral("lp"));
    lp.setArguments({path});
    // lp reads an empty input instead of inheriting the program's own.
    lp.setStandardInputFile(QProcess::nullDevice());
    lp.start();
    if (!lp.waitForStarted(kLpStartMs)) {
        // FailedToStart means the program could not be run; any other failure here is a time-out,
        // so the process is killed and briefly awaited.
        if (lp.error() == QProcess::FailedToStart) return QStringLiteral("lp was not found.");
        lp.kill();
        lp.waitForFinished(kLpStartMs);
        return QStringLiteral("lp did not start.");
    }
    if (!lp.waitForFinished(kLpFinishMs)) {
        // Killed and awaited, so no lp process outlives the call.
        lp.kill();
        lp.waitForFinished(kLpStartMs);
        return QStringLiteral("lp did not finish within %1 seconds.").arg(kLpFinishMs / 1000);
    }
    if (lp.exitStatus() == QProcess::NormalExit && lp.exitCode() == 0) return std::nullopt;
    // lp's own error text, trimmed and cut to 500 characters, is preferred over the generic
    // messages below.
    const QString said =
        QString::fromLocal8Bit(lp.readAllStandardError()).trimmed().left(kLpMessageChars);
    if (!said.isEmpty()) return said;
    if (lp.exitStatus() != QProcess::NormalExit) return QStringLiteral("lp stopped unexpectedly.");
    return QStringLiteral("lp ended with code %1.").arg(lp.exitCode());
}

void WidgetServices::setBusyPointer(bool busy) {
    // Each busy call pushes one cursor; a not-busy call pops one, but only when one is set.
    if (busy)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else if (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

void WidgetServices::resetPointer() {
    while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
}
