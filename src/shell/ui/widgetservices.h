#pragma once

#include "shell/services.h"

#include <QUrl>

#include <functional>
#include <optional>

class QMessageBox;

// How a message box is dressed before it opens; none leaves the toolkit's look.
using MessageBoxLook = std::function<void(QMessageBox&)>;

// The services as the user sees them: message boxes, the desktop's programs and the
// hourglass.
class WidgetServices final : public UserInterfaceServices {
public:
    explicit WidgetServices(MessageBoxLook look = {}) : m_look(std::move(look)) {}

    MessageAnswer showMessage(const MessageBoxRequest& request) override;
    QString chooseOpenFile(const FileDialogRequest& request) override;
    QString chooseSaveFile(const FileDialogRequest& request) override;
    void shellOpen(const QString& document, const QString& folder, const QString& verb,
                   int showMode) override;
    void setBusyPointer(bool busy) override;
    void resetPointer() override;

private:
    MessageBoxLook m_look;
};

// Sends a PDF to the default printer with CUPS's lp, waiting a bounded time for it to be
// queued; what went wrong ("lp was not found.", lp's own message), none when it was queued.
std::optional<QString> SendToPrinter(const QString& path);

// "Pictures (*.bmp;*.jpg)|*.bmp;*.jpg" as the toolkit's dialog wants it:
// "Pictures (*.bmp;*.jpg) (*.bmp *.jpg)", one entry for each pair.
QString DialogNameFilters(const QString& filter);

// Message texts break lines with CR or CR LF; a label wants LF.
QString DisplayText(const QString& text);

// What ShellOpen hands to the desktop: a web address as it was typed, anything else as
// the local file folder/document.
QUrl ShellOpenUrl(const QString& document, const QString& folder);
QString ShellOpenPath(const QString& document, const QString& folder);
