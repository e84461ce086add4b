#pragma once

#include <QAnyStringView>
#include <QLatin1StringView>
#include <QString>

// An outside site's address kept in a settings value: the value, or `fallback` when it is
// empty. A bare host name ("updates.example.org") means HTTPS on that host. The address
// has no trailing "/": "https://www.example.com", "http://127.0.0.1:8080/site".
QString SiteSetting(QAnyStringView name, QLatin1StringView fallback);
