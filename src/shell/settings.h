#pragma once

#include <QAnyStringView>
#include <QLatin1StringView>
#include <QString>
#include <QVariant>

// The per-user settings key. Values are text; anything missing reads as "".
// The key "Software\Shelvio" is the file Shelvio.ini in the user's config folder
// ($XDG_CONFIG_HOME/Shelvio, by default ~/.config/Shelvio); its values sit in [General].

inline constexpr QLatin1StringView kShelvioKey{"Software\\Shelvio"};
// Read, never written: its value "Personal" is the user's documents folder.
inline constexpr QLatin1StringView kShellFoldersKey{
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders"};
inline constexpr QLatin1StringView kDocumentsValue{"Personal"};

// Full path of the file that holds the program's key.
QString SettingsFilePath();

// The value's text, or "" when the value or the key is missing. Never fails.
QString ReadSetting(QAnyStringView keyPath, QAnyStringView name);
QString ReadSetting(QAnyStringView name);

// Stores the value as text when the key exists; a missing key stores nothing.
// Returns 0 when stored, otherwise a non-zero code that no caller needs to look at.
int WriteSetting(QAnyStringView keyPath, QAnyStringView name, const QVariant& value);
int WriteSetting(QAnyStringView name, const QVariant& value);

// Creates the key (or leaves an existing one as it is).
void CreateSettingsKey(QAnyStringView keyPath = kShelvioKey);

// The text form a value is stored in: booleans "True"/"False", dates "mm/dd/yyyy",
// numbers in decimal.
QString SettingText(const QVariant& value);
