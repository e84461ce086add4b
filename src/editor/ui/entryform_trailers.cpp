// The entry form's trailer box: filled by the trailer search or with a video file.
#include "editor/ui/entryform.h"

#include "shell/services.h"
#include "shell/settingnames.h"

#include <QFileInfo>
#include <QLineEdit>

void EntryForm::searchTrailers() {
    if (m_txtTitle->text().trimmed().isEmpty()) {
        ShowInfo(QStringLiteral("Please enter a Title to search for."));
        focusTitle();
        return;
    }
    SearchTrailers(*this, m_txtTitle->text());
    focusTitle();
}

void EntryForm::chooseVideoFile() {
    const QString path =
        ChooseOpenFile(QStringLiteral("Insert Link to Video file"),
                       QStringLiteral("All file (*.*)|*.*"), setting::VobDir.read());
    if (path.isEmpty()) return;
    m_txtTrailer->setText(path);
    m_txtTrailer->setCursorPosition(0);
    // The next choice starts in the folder of this one.
    setting::VobDir.write(QFileInfo(path).absolutePath());
}

void EntryForm::setTrailerAddress(const QString& address) {
    m_txtTrailer->setText(address);
    m_txtTrailer->setCursorPosition(0);
}
