#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

// Program-wide outcome of the update schedule and checks. Both start false and live for
// one run; the skin catalogue also looks at SiteUnreachable.
struct UpdateFlags {
    bool NoUpdate = false;         // no newer version is to be offered
    bool SiteUnreachable = false;  // contacting the vendor's site failed; stays set
};
UpdateFlags& UpdateState();

// Writes the first-use defaults when Update is empty: creates the settings key, then
// Update = "At Startup" and UpdateDt = today. Returns Update as stored afterwards.
QString EnsureUpdateSchedule(const QDate& today);

// The schedule test: true when a check is due. NoUpdate is its negation.
// lastCheck is empty when there is no readable UpdateDt: never checked, the earliest date.
//  - "At Startup": always due;
//  - "Every 2 Weeks": due once now is later than midnight of the 13th day after the check;
//  - "Every Month": due when now's month number or year is greater than the check's;
//  - anything else ("Never"): never due.
bool UpdateIsDue(const QString& schedule, const std::optional<QDate>& lastCheck,
                 const QDateTime& now);

// Start-up's schedule step: the defaults, then UpdateDt, then flags.NoUpdate set afresh.
// A missing or unreadable UpdateDt (settings written by hand or by an older version) is
// "never checked" and needs no message: a dated schedule is then due, Never still is not.
void ApplyUpdateSchedule(UpdateFlags& flags, const QDateTime& now);
