#pragma once

#include "shell/services.h"

#include <QStringList>

#include <deque>
#include <functional>
#include <vector>

// Stands in for the message boxes and the desktop in tests: records every box and
// shell request, and answers questions from a queue (No when the queue is empty).
class RecordingServices final : public UserInterfaceServices {
public:
    struct ShellRequest {
        QString document, folder, verb;
        int showMode = 0;
    };

    MessageAnswer showMessage(const MessageBoxRequest& request) override;
    QString chooseOpenFile(const FileDialogRequest& request) override;
    QString chooseSaveFile(const FileDialogRequest& request) override;
    void shellOpen(const QString& document, const QString& folder, const QString& verb,
                   int showMode) override;
    void setBusyPointer(bool busy) override;
    void resetPointer() override;

    void setNextAnswer(MessageAnswer answer) { m_answers.push_back(answer); }
    // The file the next open-file dialog returns ("" = cancelled, also when none is queued).
    void setNextFileChoice(const QString& path) { m_files.push_back(path); }
    // The file the next save-file dialog returns ("" = cancelled, also when none is queued).
    void setNextSaveChoice(const QString& path) { m_saveFiles.push_back(path); }

    // Runs while each box is up: what the program has done by the time the user sees it.
    std::function<void(const MessageBoxRequest&)> whileShown;

    std::vector<MessageBoxRequest> messages;
    std::vector<ShellRequest> shellRequests;
    std::vector<FileDialogRequest> fileRequests;
    std::vector<FileDialogRequest> saveRequests;
    int busyDepth = 0;   // hourglasses pushed and not yet popped or reset
    int resetCount = 0;  // times the pointer was put back to the arrow

private:
    std::deque<MessageAnswer> m_answers;
    std::deque<QString> m_files;
    std::deque<QString> m_saveFiles;
};
