#pragma once

#include "shell/result.h"

#include <QByteArray>
#include <QLatin1StringView>
#include <QString>
#include <QStringList>
#include <QUrl>

// The vendor's installer: fetched from the site, checked against the vendor's signature and
// only then started. Code from the web never runs unchecked.

// Where the installer is saved in the program folder, and what it is started with.
inline constexpr QLatin1StringView kInstallerSaveName{"setup.run"};
inline const QStringList kInstallerArguments{QStringLiteral("--silent")};

// The installer is large but bounded; its signature is 64 bytes.
inline constexpr qint64 kInstallerMaxBytes = 500LL * 1024 * 1024;
inline constexpr qint64 kSignatureMaxBytes = 1024;

// The installer's address at the site (the InstallerFile setting), its signature's beside it.
QUrl InstallerUrl();
QUrl InstallerSignatureUrl();
// The program folder's "setup.run".
QString InstallerSavePath();

// A copy installed by the system's package manager lives under /usr; the updater leaves it
// to that package manager. `programPath` is the running executable's path.
bool IsPackageManagedInstall(const QString& programPath);
// The running program's own copy.
bool IsPackageManagedInstall();

// What the user is told instead of a download when the package manager owns the installation.
inline constexpr QLatin1StringView kPackageManagerText{
    "This copy of Shelvio was installed by the system's package manager. Please update it "
    "through the package manager."};

// Whether `signature` (a detached Ed25519 signature, 64 bytes) signs `data` with the key
// `publicKeyBase64` (32 bytes, base64). A malformed key or signature verifies nothing.
bool SignatureVerifies(const QByteArray& data, const QByteArray& signature,
                       const QString& publicKeyBase64);

// The key the installer must be signed with: the VendorKey setting, or the built-in key.
QString VendorPublicKey();

// Fetches the installer's signature from the site (waiting, with the event loop running),
// checks the installer saved at `path` against it and, when it verifies, makes the file
// executable and starts it on its own with kInstallerArguments. A file that does not verify
// (or no signature) is deleted and never run. Fails with a text for the user.
Status RunVerifiedInstaller(const QString& path);

// Texts of the outcomes the user is told about.
inline constexpr QLatin1StringView kInstallerNotSignedText{
    "The downloaded installer is not signed by the vendor and has been deleted."};
