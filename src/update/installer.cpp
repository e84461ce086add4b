/*
 * Gates running a downloaded installer on an Ed25519 check with libsodium, and builds the
 * addresses and paths around it. RunVerifiedInstaller fetches the detached signature, maps the
 * file saved at InstallerSavePath and verifies it with VendorPublicKey. Each failed fetch or check
 * deletes the file. Only a verified file is made executable and started detached in the program
 * folder.
 */
#include "update/installer.h"

#include "shell/programfolder.h"
#include "shell/settingnames.h"
#include "update/vendorsite.h"
#include "web/fetcher.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <sodium.h>

namespace {

constexpr int kFileAccessError = 75;

// A setting that was never written reads as its built-in fallback.
QString settingOrDefault(const TextSetting& value) {
    return value.isSet() ? value.read() : QString(value.fallback);
}

// Common end of a failed check: the file is removed, a failed removal is ignored, and the
// not-signed text goes out with error number 0.
Status deleteUnverified(const QString& path) {
    QFile::remove(path);
    return Error{0, QString(kInstallerNotSignedText)};
}

}  // namespace

QUrl InstallerUrl() {
    return VendorFileUrl(settingOrDefault(setting::InstallerFile));
}

QUrl InstallerSignatureUrl() {
    return VendorFileUrl(settingOrDefault(setting::InstallerFile) + QStringLiteral(".sig"));
}

QString InstallerSavePath() {
    return ProgramFile(QString(kInstallerSaveName));
}

bool IsPackageManagedInstall(const QString& programPath) {
    // cleanPath folds "." and ".." first, so "/opt/../usr/bin/x" counts as under /usr, while a
    // bare "/usr" does not.
    const QString path = QDir::cleanPath(programPath);
    return path.startsWith(QLatin1StringView("/usr/"));
}

bool IsPackageManagedInstall() {
    return IsPackageManagedInstall(QCoreApplication::applicationFilePath());
}

QString VendorPublicKey() {
    return settingOrDefault(setting::VendorKey);
}

bool SignatureVerifies(const QByteArray& data, const QByteArray& signature,
                       const QString& publicKeyBase64) {
    if (sodium_init() < 0) return false;
    const QByteArray::FromBase64Result key = QByteArray::fromBase64Encoding(
        publicKeyBase64.trimmed().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // The abort option refuses any non-base64 character rather than skipping it, so a damaged key
    // fails here before any size test.
    if (!key || key.decoded.size() != crypto_sign_PUBLICKEYBYTES) return false;
    if (signature.size() != crypto_sign_BYTES) return false;
    return crypto_sign_verify_detached(
               reinterpret_cast<const unsigned char*>(signature.constData()),
               reinterpret_cast<const unsigned char*>(data.constData()),
               static_cast<unsigned long long>(data.size()),
               reinterpret_cast<const unsigned char*>(key.decoded.constData())) == 0;
}

Status RunVerifiedInstaller(const QString& path) {
    Fetcher fetcher;
    const FetchResult signature =
        fetcher.fetchAndWait({.address = InstallerSignatureUrl(), .sizeLimit = kSignatureMaxBytes});
    if (!signature.isAnswered()) return deleteUnverified(path);

    QFile installer(path);
    if (!installer.open(QIODevice::ReadOnly))
        return Error{kFileAccessError, QStringLiteral("Path/File access error")};
    // Mapped rather than read: the installer may be hundreds of megabytes.
    const qint64 size = installer.size();
    // fromRawData wraps the mapping without copying, so data is only read before close() unmaps
    // it. An empty file is never mapped and counts as unverified.
    uchar* mapped = size > 0 ? installer.map(0, size) : nullptr;
    const QByteArray data = mapped ? QByteArray::fromRawData(reinterpret_cast<const char*>(mapped),
                                                             static_cast<qsizetype>(size))
                                   : QByteArray();
    const bool verified =
        size > 0 && mapped && SignatureVerifies(data, signature.body, VendorPublicKey());
    installer.close();
    if (!verified) return deleteUnverified(path);

    // Execute for the owner is added to the existing bits. If that fails, the verified file stays
    // on disk but is not started.
    if (!QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner))
        return Error{kFileAccessError, QStringLiteral("Path/File access error")};
    // Started directly, with its arguments as a list: no shell reads them.
    if (!QProcess::startDetached(path, kInstallerArguments, ProgramFolder()))
        return Error{kFileAccessError,
                     QStringLiteral("The installer could not be started: %1").arg(path)};
    return Status::ok();
}
