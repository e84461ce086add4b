#pragma once

#include <QAnyStringView>
#include <QDate>
#include <QLatin1StringView>
#include <QString>
#include <QVariant>

#include <optional>
#include <span>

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

// How a value's text is read: each kind converts it here, once, so no caller reads the text
// itself. A value that is not set, or whose text is no value of its kind, reads as the
// value's default, except a Text.
enum class SettingKind {
    Text,    // the text as stored, "" when not set; its default is only what writeDefault stores
    Flag,    // a check box: "1" on, "0" off
    YesNo,   // "True" or "False"; without a default, anything else is "not set" (no value)
    Choice,  // one of a fixed list of texts, matched exactly
    Date,    // "mm/dd/yyyy", leading zeros optional; without a default, anything else is none
    Site,    // a web site's address: a bare host name means HTTPS on it, no trailing "/"
};

template <SettingKind Kind>
struct SettingTypes {
    using Read = QString;
    using Write = QString;
};
template <>
struct SettingTypes<SettingKind::Flag> {
    using Read = bool;
    using Write = bool;
};
template <>
struct SettingTypes<SettingKind::YesNo> {
    using Read = std::optional<bool>;
    using Write = bool;
};
template <>
struct SettingTypes<SettingKind::Date> {
    using Read = std::optional<QDate>;
    using Write = QDate;
};

// One value of the program's key: its name, its kind and its default, written in the text
// form the value is stored in ("" for none). The program's values are listed in
// settingnames.h. Where a name is needed (ReadSetting, WriteSetting) the entry stands for it.
template <SettingKind Kind>
struct Setting {
    using Value = typename SettingTypes<Kind>::Read;
    static constexpr SettingKind kind = Kind;

    QLatin1StringView name;
    QLatin1StringView fallback;
    std::span<const QLatin1StringView> choices = {};  // the texts a Choice may hold

    constexpr operator QAnyStringView() const { return name; }  // NOLINT: a name by design

    // The value as its kind reads it, or the default.
    Value read() const;
    // Whether anything is stored (an empty text is nothing).
    bool isSet() const;
    // Stores the value in its text form; the result is WriteSetting's.
    int write(const typename SettingTypes<Kind>::Write& value) const;
    // Stores the default, for values the program writes when it first needs them.
    int writeDefault() const;
};

using TextSetting = Setting<SettingKind::Text>;
using FlagSetting = Setting<SettingKind::Flag>;
using YesNoSetting = Setting<SettingKind::YesNo>;
using ChoiceSetting = Setting<SettingKind::Choice>;
using DateSetting = Setting<SettingKind::Date>;
using SiteAddressSetting = Setting<SettingKind::Site>;

extern template struct Setting<SettingKind::Text>;
extern template struct Setting<SettingKind::Flag>;
extern template struct Setting<SettingKind::YesNo>;
extern template struct Setting<SettingKind::Choice>;
extern template struct Setting<SettingKind::Date>;
extern template struct Setting<SettingKind::Site>;
