#include "update/schedule.h"

#include "shell/settingnames.h"
#include "shell/settings.h"

#include <QRegularExpression>

UpdateFlags& UpdateState() {
    static UpdateFlags flags;
    return flags;
}

std::optional<QDate> ReadUpdateDate(const QString& text) {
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

QString EnsureUpdateSchedule(const QDate& today) {
    if (ReadSetting(setting::Update).isEmpty()) {
        CreateSettingsKey();
        WriteSetting(setting::Update, QString(settingvalue::UpdateAtStartup));
        WriteSetting(setting::UpdateDt, today);
    }
    return ReadSetting(setting::Update);
}

bool UpdateIsDue(const QString& schedule, const std::optional<QDate>& lastCheck,
                 const QDateTime& now) {
    if (schedule == settingvalue::UpdateAtStartup) return true;
    // No readable date: never checked, so every dated schedule is due.
    if (schedule == settingvalue::UpdateEvery2Weeks) {
        if (!lastCheck) return true;
        // Local midnight of the 13th day after the check; instants compare across time specs.
        return now > lastCheck->addDays(13).startOfDay();
    }
    if (schedule == settingvalue::UpdateEveryMonth) {
        if (!lastCheck) return true;
        const QDate today = now.toLocalTime().date();
        return today.month() > lastCheck->month() || today.year() > lastCheck->year();
    }
    return false;
}

void ApplyUpdateSchedule(UpdateFlags& flags, const QDateTime& now) {
    const QString schedule = EnsureUpdateSchedule(now.toLocalTime().date());
    flags.NoUpdate = !UpdateIsDue(schedule, ReadUpdateDate(ReadSetting(setting::UpdateDt)), now);
}
