#include "testenvironment.h"

#include <QDir>

void TestEnvironment::SetUp() {
    ASSERT_TRUE(m_dir.isValid());
    qputenv("XDG_CONFIG_HOME", m_dir.filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_DATA_HOME", m_dir.filePath(QStringLiteral("data")).toUtf8());
    qputenv("XDG_CACHE_HOME", m_dir.filePath(QStringLiteral("cache")).toUtf8());
    qputenv("SHELVIO_HOME", m_dir.filePath(QStringLiteral("home")).toUtf8());
    QDir().mkpath(m_dir.filePath(QStringLiteral("home")));
    // No test reaches the desktop's secret store (and the user's keys in it), save the one
    // run on a store of its own.
    if (qEnvironmentVariable("SHELVIO_SECRET_SERVICE") != QLatin1StringView("1"))
        qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    auto services = std::make_unique<RecordingServices>();
    m_services = services.get();
    InstallServices(std::move(services));
}

void TestEnvironment::TearDown() {
    InstallServices(nullptr);
    m_services = nullptr;
}
