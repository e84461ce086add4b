#pragma once

#include <QFile>
#include <QString>

// A folder nobody may write to for the object's lifetime, root included: the folder loses
// its write permission, and a process running as root stops overriding file permissions
// (its effective capabilities to do so are put down, and taken up again at the end).
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const QString& path);
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    // False when the folder could still be written to (the test cannot show a failure).
    bool isReadOnly() const;

private:
    QString m_path;
    QFile::Permissions m_permissions;
    bool m_capabilitiesLowered = false;
};
