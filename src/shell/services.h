#pragma once

#include <QString>

#include <memory>

// Everything the program says to the user or asks the desktop to do goes through one
// service, so tests can answer questions and record what was shown.

enum class MessageIcon { None, Information, Question, Critical };
enum class MessageButtons { Ok, YesNo };
enum class MessageAnswer { Ok, Yes, No };

struct MessageBoxRequest {
    MessageIcon icon = MessageIcon::Information;
    QString title;
    QString text;
    MessageButtons buttons = MessageButtons::Ok;
};

// An open-file or save-file dialog. The filter is written "Description|pattern;pattern|…",
// as the program's dialogs give it.
struct FileDialogRequest {
    QString title;
    QString filter;
    QString startFolder;
};

class UserInterfaceServices {
public:
    virtual ~UserInterfaceServices() = default;
    // Shows a modal box and returns the button the user chose.
    virtual MessageAnswer showMessage(const MessageBoxRequest& request) = 0;
    // Lets the user choose an existing file; "" when the dialog is cancelled.
    virtual QString chooseOpenFile(const FileDialogRequest& request) = 0;
    // Lets the user name a file to write, new or existing; "" when the dialog is cancelled.
    // The name comes back as typed: no extension is added.
    virtual QString chooseSaveFile(const FileDialogRequest& request) = 0;
    // Asks the desktop to open (or print) a document. Opening is left to the desktop, which
    // says nothing when no program takes the document; a document that cannot be sent to
    // the printer is reported in a message.
    virtual void shellOpen(const QString& document, const QString& folder, const QString& verb,
                           int showMode) = 0;
    // The hourglass: pushed while busy, popped when done.
    virtual void setBusyPointer(bool busy) = 0;
    // Back to the normal arrow, whatever was pushed.
    virtual void resetPointer() = 0;
};

// The program-wide service. Until one is installed, a silent one answers
// (questions get No, nothing is shown), so logic never needs a display.
UserInterfaceServices& Services();
// Installs a service and returns the previous one.
std::unique_ptr<UserInterfaceServices> InstallServices(std::unique_ptr<UserInterfaceServices>);

inline constexpr char16_t kAppName[] = u"Shelvio";
QString InfoTitle();   // "Shelvio Info"
QString ErrorTitle();  // "Shelvio Error"

// The error box of every command: resets the pointer, then shows the number and description.
void ShowError(int number, const QString& description);
QString ErrorBoxText(int number, const QString& description);

// Information and validation messages.
void ShowInfo(const QString& text);
// A box titled "Shelvio" followed by a word of its own, such as " Slide Show Shortcuts".
void ShowInfoTitled(const QString& titleSuffix, const QString& text);
// A critical box with a text of its own.
void ShowCritical(const QString& text);
// A Yes/No question titled "Shelvio Info"; true only for Yes.
bool AskYesNo(const QString& text);

// The open-file dialog; "" when the user cancels.
QString ChooseOpenFile(const QString& title, const QString& filter, const QString& startFolder);
// The save-file dialog; "" when the user cancels.
QString ChooseSaveFile(const QString& title, const QString& filter, const QString& startFolder);

// Opens or prints a document (a file, or a web address) with the desktop's program.
// verb is "Open"/"open" or "Print"; showMode 1 shows the program, 0 does not.
void ShellOpen(const QString& document, const QString& folder, const QString& verb, int showMode);

// Shows the hourglass for its lifetime.
class BusyPointer {
public:
    BusyPointer() { Services().setBusyPointer(true); }
    ~BusyPointer() { Services().setBusyPointer(false); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
};
