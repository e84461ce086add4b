/*
 * Checks the version text, the rule deciding whether an update check is due for each schedule
 * name, and ApplyUpdateSchedule. ApplyUpdateSchedule reads the Update and UpdateDt settings, or
 * writes them on first start, and sets flags.NoUpdate from that rule. at() builds the local
 * date-times the cases use.
 */
#include "update/schedule.h"
#include "shell/settingnames.h"
#include "shell/settings.h"
#include "testenvironment.h"
#include "update/version.h"

#include <gtest/gtest.h>

#include <QFile>

#include <optional>
#include <string>

namespace {

QDateTime at(int year, int month, int day, int hour = 0, int minute = 0) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute));
}

TEST(VersionText, MinorAndRevisionRunTogether) {
    // Minor and revision are joined as text, so (10, 0, 12) gives "10.012" and (2, 3, 1) gives
    // "2.31".
    EXPECT_EQ(VersionText(2, 3, 1), QStringLiteral("2.31"));
    EXPECT_EQ(VersionText(2, 1, 5), QStringLiteral("2.15"));
    EXPECT_EQ(VersionText(10, 0, 12), QStringLiteral("10.012"));
    EXPECT_EQ(VersionText(0, 1, 0), QStringLiteral("0.10"));
}

TEST(UpdateIsDue, ScheduleTable) {
    const std::optional<QDate> unreadable;
    struct Case {
        const char* what;
        const char* schedule;
        std::optional<QDate> lastCheck;
        QDateTime now;
        bool due;
    };
    // From the cases: "Every 2 Weeks" is due only once now is past the midnight that starts the
    // 13th day after the check, so 13 days at 00:00 is not due and 00:01 is. "Every Month" is due
    // whenever the month or year differs, even one day later across a year end. Names must match
    // in letter case, and unknown or empty names are never due. An unreadable last date is due for
    // every schedule except "Never".
    const Case cases[] = {
        {"at startup, checked today", "At Startup", QDate(2024, 3, 20), at(2024, 3, 20, 9), true},
        {"13 days ago, now after midnight", "Every 2 Weeks", QDate(2024, 3, 7),
         at(2024, 3, 20, 0, 1), true},
        {"13 days ago, late in the day", "Every 2 Weeks", QDate(2024, 3, 7), at(2024, 3, 20, 23),
         true},
        {"13 days ago, exactly midnight", "Every 2 Weeks", QDate(2024, 3, 7), at(2024, 3, 20),
         false},
        {"12 days ago, last minute of the day", "Every 2 Weeks", QDate(2024, 3, 8),
         at(2024, 3, 20, 23, 59), false},
        {"13 days across a year end", "Every 2 Weeks", QDate(2023, 12, 25), at(2024, 1, 7, 8),
         true},
        {"December last year, now January", "Every Month", QDate(2023, 12, 15), at(2024, 1, 2, 10),
         true},
        {"12/31 last year, now 01/01", "Every Month", QDate(2023, 12, 31), at(2024, 1, 1, 0, 5),
         true},
        {"1 March, now 31 March", "Every Month", QDate(2024, 3, 1), at(2024, 3, 31, 23), false},
        {"February, now March", "Every Month", QDate(2024, 2, 29), at(2024, 3, 1, 8), true},
        {"same month a year later", "Every Month", QDate(2023, 3, 1), at(2024, 3, 1, 8), true},
        {"never", "Never", QDate(2000, 1, 1), at(2024, 3, 20, 9), false},
        {"unknown schedule", "Hourly", QDate(2000, 1, 1), at(2024, 3, 20, 9), false},
        {"schedule in other letter case", "every month", QDate(2000, 1, 1), at(2024, 3, 20), false},
        {"empty schedule", "", QDate(2000, 1, 1), at(2024, 3, 20, 9), false},
        {"unreadable date, at startup", "At Startup", unreadable, at(2024, 3, 20, 9), true},
        {"unreadable date, 2 weeks", "Every 2 Weeks", unreadable, at(2024, 3, 20, 9), true},
        {"unreadable date, month", "Every Month", unreadable, at(2024, 3, 20, 9), true},
        {"unreadable date, never", "Never", unreadable, at(2024, 3, 20, 9), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UpdateIsDue(QString::fromLatin1(c.schedule), c.lastCheck, c.now), c.due)
            << c.what;
}

class ApplyUpdateScheduleTest : public TestEnvironment {};

TEST_F(ApplyUpdateScheduleTest, FirstStartWritesAtStartupAndTodayThenChecks) {
    // No settings key at all yet: the schedule step creates it.
    UpdateFlags flags;
    // Preset to true so the test shows that the call clears it.
    flags.NoUpdate = true;
    ApplyUpdateSchedule(flags, at(2024, 7, 4, 15, 30));
    EXPECT_EQ(ReadSetting(setting::Update), QStringLiteral("At Startup"));
    // Today's date is stored as month/day/year, with two digits for month and day.
    EXPECT_EQ(ReadSetting(setting::UpdateDt), QStringLiteral("07/04/2024"));
    EXPECT_FALSE(flags.NoUpdate);
}

TEST_F(ApplyUpdateScheduleTest, StoredScheduleIsReadAndNeitherValueRewritten) {
    CreateSettingsKey();
    WriteSetting(setting::Update, QStringLiteral("Every Month"));
    WriteSetting(setting::UpdateDt, QStringLiteral("03/01/2024"));
    UpdateFlags flags;

    // Thirty days after a check on the first of the month is the same month, so not due; the next
    // day starts a new month and is due.
    ApplyUpdateSchedule(flags, at(2024, 3, 31, 12));
    EXPECT_TRUE(flags.NoUpdate);

    ApplyUpdateSchedule(flags, at(2024, 4, 1, 12));
    EXPECT_FALSE(flags.NoUpdate);
    EXPECT_EQ(ReadSetting(setting::Update), QStringLiteral("Every Month"));
    EXPECT_EQ(ReadSetting(setting::UpdateDt), QStringLiteral("03/01/2024"));
}

TEST_F(ApplyUpdateScheduleTest, AMissingOrUnreadableDateIsNeverCheckedAndLeftAlone) {
    struct Case {
        const char* schedule;
        std::optional<const char*> date;  // empty: no UpdateDt at all
        bool NoUpdate;
    };
    const Case cases[] = {
        {"Never", std::nullopt, true},        {"Never", "last Tuesday", true},
        {"At Startup", std::nullopt, false},  {"Every 2 Weeks", std::nullopt, false},
        {"Every 2 Weeks", "\x01\xff", false}, {"Every Month", std::nullopt, false},
        {"Every Month", "2024-03-01", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.schedule) + " / " + (c.date ? *c.date : "no date"));
        // The settings file is removed so each case starts without any key.
        QFile::remove(SettingsFilePath());
        CreateSettingsKey();
        WriteSetting(setting::Update, QString::fromLatin1(c.schedule));
        if (c.date) WriteSetting(setting::UpdateDt, QString::fromLatin1(*c.date));
        UpdateFlags flags;
        // The flag starts opposite to the expected result, so each case proves that the call set
        // it.
        flags.NoUpdate = !c.NoUpdate;
        ApplyUpdateSchedule(flags, at(2024, 3, 20, 9));
        EXPECT_EQ(flags.NoUpdate, c.NoUpdate);
        // Only the updater window's buttons move the date.
        EXPECT_EQ(ReadSetting(setting::UpdateDt),
                  c.date ? QString::fromLatin1(*c.date) : QString());
        EXPECT_EQ(ReadSetting(setting::Update), QString::fromLatin1(c.schedule));
    }
}

}  // namespace
