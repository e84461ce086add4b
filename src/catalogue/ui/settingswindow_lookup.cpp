// The settings window's title lookup: where the entry form's find button looks titles up,
// the user's own TMDb key (kept in the desktop's secret store, never shown again once typed)
// and the country whose rating TMDb's answers give.
#include "catalogue/ui/settingswindow.h"

#include "shell/secrets/secretstore.h"
#include "shell/services.h"
#include "shell/settingnames.h"
#include "shell/settings.h"
#include "skins/ui/dialogcontrols.h"
#include "skins/ui/skinnedbutton.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTimer>

namespace {

constexpr int kRowHeight = 24;
// A v4 read access token is some 250 characters; nothing longer is a key.
constexpr int kKeyMaxLength = 1024;

// The one name under which loadLookup asks whether the key was read, and under which saveLookup
// and forgetKey write it.
QString keyName() {
    return QString::fromUtf16(secrets::kTmdbKeyName);
}

}  // namespace

// Builds the frame's controls without placing them; placeLookupFrame sizes the captions from their
// text, so it must run after this.
void SettingsWindow::createLookupFrame() {
    m_fLookup = new QGroupBox(QStringLiteral("Title Lookup:"), this);
    m_fLookup->setObjectName(QStringLiteral("fLookup"));
    m_lSource = MakeLabel(QStringLiteral("lSource"), QStringLiteral("Find titles on:"), m_fLookup);
    m_cSource = new QComboBox(m_fLookup);
    m_cSource->setObjectName(QStringLiteral("cSource"));
    for (const QLatin1StringView source : settingvalue::SourceChoices)
        m_cSource->addItem(QString(source));
    // QComboBox emits activated only on a choice by the user, not on setCurrentText, so
    // m_sourceChosen records that the user picked a source by hand, which saveLookup respects.
    connect(m_cSource, &QComboBox::activated, this, [this] { m_sourceChosen = true; });
    m_lKey = MakeLabel(QStringLiteral("lKey"), QStringLiteral("TMDb key:"), m_fLookup);
    m_txtKey = new QLineEdit(m_fLookup);
    m_txtKey->setObjectName(QStringLiteral("txtKey"));
    // The typed key is masked, and showKeyPlace empties the field, so a stored key is never put
    // back into it.
    m_txtKey->setEchoMode(QLineEdit::Password);
    m_txtKey->setMaxLength(kKeyMaxLength);
    m_txtKey->setToolTip(
        QStringLiteral("Your own API key or read access token from themoviedb.org"));
    m_cmdForgetKey = MakeButton(QStringLiteral("cmdForgetKey"), QStringLiteral("&Forget Key"),
                                m_fLookup, QStringLiteral("Remove the TMDb key"));
    connect(m_cmdForgetKey, &QAbstractButton::clicked, this, [this] { forgetKey(); });
    m_lCountry =
        MakeLabel(QStringLiteral("lCountry"), QStringLiteral("Ratings of country:"), m_fLookup);
    m_txtCountry = new QLineEdit(m_fLookup);
    m_txtCountry->setObjectName(QStringLiteral("txtCountry"));
    // Two characters at most; saveLookup still checks that both are letters.
    m_txtCountry->setMaxLength(2);
    m_txtCountry->setToolTip(QStringLiteral("Two letters, such as US, GB or DE"));
    // Starts empty; showKeyPlace fills it with where the key is kept.
    m_lKeyPlace = MakeLabel(QStringLiteral("lKeyPlace"), QString(), m_fLookup);
}

void SettingsWindow::placeLookupFrame(int /*top*/, int width) {
    // Row two starts at 22 + 24 + 6 = 52.
    const int row1 = 22, row2 = row1 + kRowHeight + 6;
    // A caption is as wide as its text plus 6 pixels.
    const auto captionWidth = [](const QLabel* label) {
        return label->fontMetrics().horizontalAdvance(label->text()) + 6;
    };
    int left = 12;
    m_lSource->setGeometry(left, row1, captionWidth(m_lSource), kRowHeight);
    left += m_lSource->width();
    m_cSource->setGeometry(left, row1, 150, kRowHeight);
    left += 150 + 16;
    m_lKey->setGeometry(left, row1, captionWidth(m_lKey), kRowHeight);
    left += m_lKey->width();
    const int forgetWidth = 100;
    // The key field takes what is left before the 100-pixel button, the 8-pixel gap and the
    // 12-pixel right margin, but never less than 60; with width 600 and left 300 that is 600 - 12
    // - 100 - 8 - 300 = 180.
    const int keyWidth = std::max(width - 12 - forgetWidth - 8 - left, 60);
    m_txtKey->setGeometry(left, row1, keyWidth, kRowHeight);
    // One pixel higher and two taller than the field, so the button stands centred on its row.
    m_cmdForgetKey->setGeometry(left + keyWidth + 8, row1 - 1, forgetWidth, kRowHeight + 2);
    m_lCountry->setGeometry(12, row2, captionWidth(m_lCountry), kRowHeight);
    m_txtCountry->setGeometry(12 + m_lCountry->width(), row2, 40, kRowHeight);
    // The place text lines up under the key caption and runs to the right margin; max keeps its
    // width at zero or more in a narrow frame.
    const int placeLeft = m_lKey->x();
    m_lKeyPlace->setGeometry(placeLeft, row2, std::max(width - 12 - placeLeft, 0), kRowHeight);
}

void SettingsWindow::loadLookup() {
    // Selects only an item whose text matches the stored source.
    m_cSource->setCurrentText(setting::LookupSource.read());
    const QString country = setting::TmdbCountry.read();
    // An empty stored country shows the fallback instead.
    m_txtCountry->setText(country.isEmpty() ? QString(setting::TmdbCountry.fallback) : country);
    // Once the store has been read, the answer is known now and no deferred read is needed.
    if (secrets::TheSecrets().hasRead(keyName()))
        return showKeyPlace(!secrets::TmdbKey().isEmpty());
    // Asking the store runs the event loop (it may ask to be unlocked): not while the window
    // is being made.
    m_cmdForgetKey->setEnabled(false);
    // The forget button stays disabled until this deferred read shows whether a key is kept.
    QTimer::singleShot(0, this, [this] { showKeyPlace(!secrets::TmdbKey().isEmpty()); });
}

// Says where the key is kept, never the key itself.
void SettingsWindow::showKeyPlace(bool keyKept) {
    // Emptying the field after every load or save keeps the key out of it; only the placeholder
    // tells whether one exists.
    m_txtKey->clear();
    m_txtKey->setPlaceholderText(keyKept ? QStringLiteral("(a key is kept; type to replace it)")
                                         : QStringLiteral("(none)"));
    m_cmdForgetKey->setEnabled(keyKept);
    // Without a running store the key is held only for the session, and the label says so.
    const bool store = secrets::TheSecrets().storeAnswers();
    m_lKeyPlace->setText(
        store ? QStringLiteral("The key is kept in the desktop's secret store.")
              : QStringLiteral("No secret store is running: a key is kept until Shelvio closes."));
}

bool SettingsWindow::saveLookup() {
    // " gb" becomes "GB"; anything but exactly two letters A to Z is not written, the earlier
    // country stays, and saving goes on.
    const QString country = m_txtCountry->text().trimmed().toUpper();
    if (QRegularExpression(QStringLiteral("^[A-Z]{2}$")).match(country).hasMatch())
        setting::TmdbCountry.write(country);
    // An empty field keeps the current key; only typed text replaces it.
    const QString typed = m_txtKey->text().trimmed();
    if (!typed.isEmpty()) {
        const secrets::Secrets::Kept kept = secrets::TheSecrets().write(keyName(), typed);
        if (!kept.error.isEmpty()) {
            m_txtKey->setFocus();
            ShowInfo(QStringLiteral("The TMDb key could not be kept in the secret store:\r") +
                     kept.error);
            // Saving stops before the source is written, with focus back on the key.
            return false;
        }
        // A first key makes TMDb the source, unless the user chose here.
        if (!m_sourceChosen) m_cSource->setCurrentText(QString(settingvalue::SourceTmdb));
        showKeyPlace(true);
    }
    // TMDb as the source needs a key, either typed now or already kept; otherwise nothing further
    // is saved.
    if (m_cSource->currentText() == settingvalue::SourceTmdb && typed.isEmpty() &&
        secrets::TmdbKey().isEmpty()) {
        m_txtKey->setFocus();
        ShowInfo(QStringLiteral("Type your TMDb key to look titles up on TMDb."));
        return false;
    }
    // The source is written last, only after every check has passed.
    setting::LookupSource.write(m_cSource->currentText());
    return true;
}

void SettingsWindow::forgetKey() {
    // Writing an empty value under the key's name is how the key is removed.
    const secrets::Secrets::Kept kept = secrets::TheSecrets().write(keyName(), QString());
    if (!kept.error.isEmpty()) {
        ShowInfo(QStringLiteral("The TMDb key could not be removed from the secret store:\r") +
                 kept.error);
        return;
    }
    // Without a key the catalogue site looks titles up again.
    m_cSource->setCurrentText(QString(settingvalue::SourceCatalogueSite));
    // The changed source is written at once rather than left for saveLookup.
    setting::LookupSource.write(m_cSource->currentText());
    showKeyPlace(false);
}
