#include "shell/settings.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace {

bool isProgramKey(QAnyStringView keyPath) {
    return QAnyStringView::compare(keyPath, kShelvioKey, Qt::CaseInsensitive) == 0;
}

bool isShellFoldersKey(QAnyStringView keyPath) {
    return QAnyStringView::compare(keyPath, kShellFoldersKey, Qt::CaseInsensitive) == 0;
}

}  // namespace

QString SettingsFilePath() {
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty()) config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/Shelvio/Shelvio.ini");
}

QString ReadSetting(QAnyStringView keyPath, QAnyStringView name) {
    if (isShellFoldersKey(keyPath)) {
        if (QAnyStringView::compare(name, kDocumentsValue, Qt::CaseInsensitive) != 0) return {};
        return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    }
    if (!isProgramKey(keyPath)) return {};
    const QString path = SettingsFilePath();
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
    if (!isProgramKey(keyPath)) return kKeyMissing;
    const QString path = SettingsFilePath();
    if (!QFileInfo::exists(path)) return kKeyMissing;
    QSettings store(path, QSettings::IniFormat);
    store.setValue(name.toString(), SettingText(value));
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
            return QString::number(value.toDouble(), 'g', 15);
        default:
            return value.toString();
    }
}
