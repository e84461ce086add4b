/*
 * Maps the program's settings key to an INI file under the user's config folder, and the
 * documents-folder query to QStandardPaths, converting values to and from their stored text.
 * ReadSetting and WriteSetting do the file work. Each Setting kind's read parses that text with
 * the helpers below and falls back to the entry's default text, while write produces the same
 * forms through SettingText, so a value stored by write reads back as itself. Writes need the file
 * to exist already, so CreateSettingsKey must run before the first write.
 */
#include "shell/settings.h"

#include "shell/sitesetting.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>

namespace {

// Case-insensitive, so "software\shelvio" names the same key.
bool isProgramKey(QAnyStringView keyPath) {
    return QAnyStringView::compare(keyPath, kShelvioKey, Qt::CaseInsensitive) == 0;
}

bool isShellFoldersKey(QAnyStringView keyPath) {
    return QAnyStringView::compare(keyPath, kShellFoldersKey, Qt::CaseInsensitive) == 0;
}

// Only the exact texts count: " 1", "true" or "" give no value.
std::optional<bool> readFlag(const QString& text) {
    if (text == QLatin1StringView("1")) return true;
    if (text == QLatin1StringView("0")) return false;
    return std::nullopt;
}

std::optional<bool> readYesNo(const QString& text) {
    if (text == QLatin1StringView("True")) return true;
    if (text == QLatin1StringView("False")) return false;
    return std::nullopt;
}

// Month first, then day: "7/4/2021" is July 4, 2021, and spaces around it are allowed. "2/30/2024"
// matches the pattern but is no valid date, so it gives no value.
std::optional<QDate> readDate(const QString& text) {
    static const QRegularExpression form(
        QStringLiteral("^\\s*(\\d{1,2})/(\\d{1,2})/(\\d{4})\\s*$"));
    const QRegularExpressionMatch match = form.match(text);
    if (match.hasMatch()) {
        const QDate date(match.captured(3).toInt(), match.captured(1).toInt(),
                         match.captured(2).toInt());
        if (date.isValid()) return date;
    }
    return std::nullopt;
}

}  // namespace

QString SettingsFilePath() {
    // When the variable is unset or empty, the folder falls back to ~/.config, as the XDG base
    // directory rule says.
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty()) config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/Shelvio/Shelvio.ini");
}

QString ReadSetting(QAnyStringView keyPath, QAnyStringView name) {
    // This key answers only the documents-folder name; any other name under it reads "".
    if (isShellFoldersKey(keyPath)) {
        if (QAnyStringView::compare(name, kDocumentsValue, Qt::CaseInsensitive) != 0) return {};
        return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    }
    if (!isProgramKey(keyPath)) return {};
    const QString path = SettingsFilePath();
    // Checked first so that a read never creates the file; a missing file reads "" for every name.
    if (!QFileInfo::exists(path)) return {};
    const QSettings store(path, QSettings::IniFormat);
    const QVariant value = store.value(name.toString());
    // A hand-edited list or other odd entry reads as "", like a value of another type.
    if (value.typeId() != QMetaType::QString) return {};
    return value.toString();
}

QString ReadSetting(QAnyStringView name) {
    return ReadSetting(kShelvioKey, name);
}

int WriteSetting(QAnyStringView keyPath, QAnyStringView name, const QVariant& value) {
    constexpr int kKeyMissing = 2;
    constexpr int kWriteFailed = 5;
    // An unknown key and a missing file both give 2, so nothing is written until CreateSettingsKey
    // has made the file.
    if (!isProgramKey(keyPath)) return kKeyMissing;
    const QString path = SettingsFilePath();
    if (!QFileInfo::exists(path)) return kKeyMissing;
    QSettings store(path, QSettings::IniFormat);
    store.setValue(name.toString(), SettingText(value));
    // sync writes the file now, so status() reports this write's failure, which becomes 5.
    store.sync();
    return store.status() == QSettings::NoError ? 0 : kWriteFailed;
}

int WriteSetting(QAnyStringView name, const QVariant& value) {
    return WriteSetting(kShelvioKey, name, value);
}

void CreateSettingsKey(QAnyStringView keyPath) {
    if (!isProgramKey(keyPath)) return;
    const QString path = SettingsFilePath();
    if (QFileInfo::exists(path)) return;
    // Makes the config folder first. If the file can't be opened, nothing is created and later
    // writes keep returning 2.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write("[General]\n");
}

QString SettingText(const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::Bool:
            return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        case QMetaType::QDate:
            return value.toDate().toString(QStringLiteral("MM/dd/yyyy"));
        case QMetaType::Double:
        case QMetaType::Float:
            // With 15 significant digits the decimal text stays short: 0.25 is stored as "0.25".
            return QString::number(value.toDouble(), 'g', 15);
        default:
            return value.toString();
    }
}

template <SettingKind Kind>
typename Setting<Kind>::Value Setting<Kind>::read() const {
    const QString text = ReadSetting(name);
    const QString byDefault(fallback);
    if constexpr (Kind == SettingKind::Text) {
        return text;
    } else if constexpr (Kind == SettingKind::Flag) {
        // The stored text is tried first, then the default's text, then off. Remote unset reads ""
        // and then "0", so false; SlideLoop unset reads "1", so true.
        return readFlag(text).value_or(readFlag(byDefault).value_or(false));
    } else if constexpr (Kind == SettingKind::YesNo) {
        if (const std::optional<bool> value = readYesNo(text)) return value;
        return readYesNo(byDefault);
    } else if constexpr (Kind == SettingKind::Choice) {
        // The match is exact and case-sensitive: a View of "thumb" reads as "Normal", and Tip,
        // whose default is "", then reads "".
        for (const QLatin1StringView choice : choices)
            if (text == choice) return text;
        return byDefault;
    } else if constexpr (Kind == SettingKind::Date) {
        if (const std::optional<QDate> value = readDate(text)) return value;
        return readDate(byDefault);
    } else {
        // SiteSetting reads the value again itself, so it can trim it and fill in the scheme.
        return SiteSetting(name, fallback);
    }
}

template <SettingKind Kind>
bool Setting<Kind>::isSet() const {
    // A value that reads "" because it is not text also counts as unset.
    return !ReadSetting(name).isEmpty();
}

template <SettingKind Kind>
int Setting<Kind>::write(const typename SettingTypes<Kind>::Write& value) const {
    // Flags become "1" or "0" here, because SettingText would give "True" or "False", which
    // readFlag rejects.
    if constexpr (Kind == SettingKind::Flag)
        return WriteSetting(name, value ? QStringLiteral("1") : QStringLiteral("0"));
    else
        return WriteSetting(name, value);  // booleans "True"/"False", dates "mm/dd/yyyy"
}

template <SettingKind Kind>
int Setting<Kind>::writeDefault() const {
    // The default text is stored as it is; a default of "" stores an empty value, which isSet then
    // treats as unset.
    return WriteSetting(name, QString(fallback));
}

// The header declares these instantiations extern, so each kind needs its line here or its members
// fail to link.
template struct Setting<SettingKind::Text>;
template struct Setting<SettingKind::Flag>;
template struct Setting<SettingKind::YesNo>;
template struct Setting<SettingKind::Choice>;
template struct Setting<SettingKind::Date>;
template struct Setting<SettingKind::Site>;
