/*
 * Routes every message box, file dialog, desktop open and pointer change through one replaceable
 * UserInterfaceServices object. Until InstallServices puts a real one in, SilentServices answers:
 * questions get No, other boxes get Ok, dialogs return "" as if cancelled, and the other calls do
 * nothing. The free functions build each request (the title from kAppName, plus icon and buttons)
 * and pass it to whichever service is installed at the time of the call.
 */
#include "shell/services.h"

namespace {

class SilentServices final : public UserInterfaceServices {
public:
    MessageAnswer showMessage(const MessageBoxRequest& request) override {
        // No for a Yes/No box, so AskYesNo returns false when nothing is installed.
        return request.buttons == MessageButtons::YesNo ? MessageAnswer::No : MessageAnswer::Ok;
    }
    QString chooseOpenFile(const FileDialogRequest&) override { return {}; }
    QString chooseSaveFile(const FileDialogRequest&) override { return {}; }
    void shellOpen(const QString&, const QString&, const QString&, int) override {}
    void setBusyPointer(bool) override {}
    void resetPointer() override {}
};

std::unique_ptr<UserInterfaceServices>& installed() {
    // A static local created on first call, so a silent service is present from the start.
    static std::unique_ptr<UserInterfaceServices> services = std::make_unique<SilentServices>();
    return services;
}

}  // namespace

UserInterfaceServices& Services() {
    return *installed();
}

std::unique_ptr<UserInterfaceServices> InstallServices(
    std::unique_ptr<UserInterfaceServices> services) {
    // Null installs the silent service again, so Services() never dereferences null.
    if (!services) services = std::make_unique<SilentServices>();
    // After the swap, the returned pointer holds the previous service, which the caller now owns.
    installed().swap(services);
    return services;
}

QString InfoTitle() {
    return QString::fromUtf16(kAppName) + QStringLiteral(" Info");
}
QString ErrorTitle() {
    return QString::fromUtf16(kAppName) + QStringLiteral(" Error");
}

QString ErrorBoxText(int number, const QString& description) {
    // Example: ErrorBoxText(13, "Type mismatch") gives "The following error occurred:  13\r\rError
    // Description:\rType mismatch", with carriage returns as the line breaks.
    return QStringLiteral("The following error occurred:  ") + QString::number(number) +
           QStringLiteral("\r\rError Description:\r") + description;
}

void ShowError(int number, const QString& description) {
    // Reset first so the box is shown with the normal arrow even while a BusyPointer is still
    // alive.
    Services().resetPointer();
    Services().showMessage({MessageIcon::Critical, ErrorTitle(), ErrorBoxText(number, description),
                            MessageButtons::Ok});
}

void ShowInfo(const QString& text) {
    Services().showMessage({MessageIcon::Information, InfoTitle(), text, MessageButtons::Ok});
}

void ShowInfoTitled(const QString& titleSuffix, const QString& text) {
    Services().showMessage({MessageIcon::Information, QString::fromUtf16(kAppName) + titleSuffix,
                            text, MessageButtons::Ok});
}

void ShowCritical(const QString& text) {
    Services().showMessage({MessageIcon::Critical, ErrorTitle(), text, MessageButtons::Ok});
}

bool AskYesNo(const QString& text) {
    // Any answer other than Yes, including the Ok of a service that ignores the buttons, gives
    // false.
    return Services().showMessage({MessageIcon::Information, InfoTitle(), text,
                                   MessageButtons::YesNo}) == MessageAnswer::Yes;
}

void ShellOpen(const QString& document, const QString& folder, const QString& verb, int showMode) {
    Services().shellOpen(document, folder, verb, showMode);
}

QString ChooseOpenFile(const QString& title, const QString& filter, const QString& startFolder) {
    return Services().chooseOpenFile({title, filter, startFolder});
}

QString ChooseSaveFile(const QString& title, const QString& filter, const QString& startFolder) {
    return Services().chooseSaveFile({title, filter, startFolder});
}
