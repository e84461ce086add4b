#include "update/schedule.h"

#include "shell/settingnames.h"
#include "shell/settings.h"

#include <QRegularExpression>

UpdateFlags& UpdateState() {
    static UpdateFlags flags;
    return flags;
}

Result<QDate> ReadUpdateDate(const QString& text) {
    static const QRegularExpression form(
        QStringLiteral("^\\s*(\\d{1,2})/(\\d{1,2})/(\\d{4})\\s*$"));
    const QRegularExpressionMatch match = form.match(text);
    if (match.hasMatch()) {
        const QDate date(match.captured(3).toInt(), match.captured(1).toInt(),
                         match.captured(2).toInt());
        if (date.isValid()) return date;
    }
    return Error{kTypeMismatch, QStringLiteral("Type mismatch")};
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
    // An unreadable date is the earliest possible one: every dated schedule is then due.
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

Status ApplyUpdateSchedule(UpdateFlags& flags, const QDateTime& now) {
    const QString schedule = EnsureUpdateSchedule(now.toLocalTime().date());
    const Result<QDate> lastCheck = ReadUpdateDate(ReadSetting(setting::UpdateDt));
    const std::optional<QDate> date =
        lastCheck ? std::optional<QDate>(lastCheck.value()) : std::nullopt;
    flags.NoUpdate = !UpdateIsDue(schedule, date, now);
    return lastCheck.status();
}
