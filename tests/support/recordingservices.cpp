#include "recordingservices.h"

MessageAnswer RecordingServices::showMessage(const MessageBoxRequest& request) {
    messages.push_back(request);
    if (whileShown) whileShown(request);
    if (request.buttons == MessageButtons::Ok) return MessageAnswer::Ok;
    if (m_answers.empty()) return MessageAnswer::No;
    const MessageAnswer answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

void RecordingServices::shellOpen(const QString& document, const QString& folder,
                                  const QString& verb, int showMode) {
    shellRequests.push_back({document, folder, verb, showMode});
}

void RecordingServices::setBusyPointer(bool busy) {
    busyDepth += busy ? 1 : -1;
}

void RecordingServices::resetPointer() {
    busyDepth = 0;
    ++resetCount;
}

namespace {

QString nextOf(std::deque<QString>& queue) {
    if (queue.empty()) return {};
    QString path = queue.front();
    queue.pop_front();
    return path;
}

}  // namespace

QString RecordingServices::chooseOpenFile(const FileDialogRequest& request) {
    fileRequests.push_back(request);
    return nextOf(m_files);
}

QString RecordingServices::chooseSaveFile(const FileDialogRequest& request) {
    saveRequests.push_back(request);
    return nextOf(m_saveFiles);
}
