#include "update/schedule.h"

#include "shell/settingnames.h"
#include "shell/settings.h"

UpdateFlags& UpdateState() {
    static UpdateFlags flags;
    return flags;
}

QString EnsureUpdateSchedule(const QDate& today) {
    if (!setting::Update.isSet()) {
        CreateSettingsKey();
        setting::Update.writeDefault();
        setting::UpdateDt.write(today);
    }
    return setting::Update.read();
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
    flags.NoUpdate = !UpdateIsDue(schedule, setting::UpdateDt.read(), now);
}
