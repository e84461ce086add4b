#pragma once

#include "recordingservices.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

// Base fixture: settings, program folder, data and cache folders point into a fresh temporary
// folder, and a RecordingServices answers for the user.
class TestEnvironment : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QString tempPath(const QString& name) const { return m_dir.filePath(name); }
    RecordingServices& services() { return *m_services; }

private:
    QTemporaryDir m_dir;
    RecordingServices* m_services = nullptr;
};
