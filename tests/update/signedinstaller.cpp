/*
 * Acts as the vendor for the installer tests. Each instance makes a fresh libsodium Ed25519 key
 * pair and writes its public key as the VendorKey setting. It signs bytes with detached signatures
 * and serves an installer, with an optional ".sig" file, on a WebFixture. The marking script and
 * WaitForMark let a test see whether an installer was started, and with which arguments.
 */
#include "signedinstaller.h"

#include "shell/programfolder.h"
#include "shell/settingnames.h"
#include "shell/settings.h"

#include <QFile>
#include <QTest>

#include <sodium.h>

SignedInstallerSite::SignedInstallerSite()
    : m_public(crypto_sign_PUBLICKEYBYTES, '\0'), m_secret(crypto_sign_SECRETKEYBYTES, '\0') {
    // sodium_init must succeed before any key is made; it returns a negative value only on
    // failure.
    if (sodium_init() < 0) qFatal("libsodium did not start");
    crypto_sign_keypair(reinterpret_cast<unsigned char*>(m_public.data()),
                        reinterpret_cast<unsigned char*>(m_secret.data()));
    WriteSetting(setting::VendorKey, publicKeyBase64());
}

QString SignedInstallerSite::publicKeyBase64() const {
    return QString::fromLatin1(m_public.toBase64());
}

QByteArray SignedInstallerSite::sign(const QByteArray& data) const {
    QByteArray signature(crypto_sign_BYTES, '\0');
    crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr,
                         reinterpret_cast<const unsigned char*>(data.constData()),
                         static_cast<unsigned long long>(data.size()),
                         reinterpret_cast<const unsigned char*>(m_secret.constData()));
    return signature;
}

void SignedInstallerSite::serve(WebFixture& site, const QByteArray& installer,
                                const QByteArray* signature) {
    site.answer(u"/Shelvio-setup.run",
                {.body = installer, .contentType = "application/octet-stream"});
    if (signature)
        site.answer(u"/Shelvio-setup.run.sig",
                    {.body = *signature, .contentType = "application/octet-stream"});
}

void SignedInstallerSite::serveSigned(WebFixture& site, const QByteArray& installer) {
    const QByteArray signature = sign(installer);
    serve(site, installer, &signature);
}

QByteArray SignedInstallerSite::MarkingScript() {
    // The arguments go to mark.tmp, which is then renamed to mark, so WaitForMark never reads a
    // half-written file.
    return "#!/bin/sh\nprintf '%s' \"$*\" > \"$(dirname \"$0\")/mark.tmp\"\n"
           "mv \"$(dirname \"$0\")/mark.tmp\" \"$(dirname \"$0\")/mark\"\n";
}

QByteArray SignedInstallerSite::WaitForMark() {
    QFile mark(ProgramFile(QStringLiteral("mark")));
    // Generous: under the sanitizers on a busy machine the download and the start of the
    // installer take seconds; the wait ends as soon as the mark is there.
    if (!QTest::qWaitFor([&mark] { return mark.exists(); }, 30000)) return {};
    return mark.open(QIODevice::ReadOnly) ? mark.readAll() : QByteArray();
}
