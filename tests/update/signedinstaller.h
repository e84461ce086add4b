#pragma once

#include "webfixture.h"

#include <QByteArray>
#include <QString>

// A key pair of the test's own, set as the vendor's key, and a small installer script that
// records how it was started: it writes its arguments to "mark" beside itself.
class SignedInstallerSite {
public:
    SignedInstallerSite();

    // Serves the installer at the InstallerFile path, with `signature` beside it (none: no
    // signature file at all).
    void serve(WebFixture& site, const QByteArray& installer, const QByteArray* signature);
    void serveSigned(WebFixture& site, const QByteArray& installer);

    QByteArray sign(const QByteArray& data) const;
    QString publicKeyBase64() const;

    static QByteArray MarkingScript();
    // The mark the script leaves in the program folder, once it ran ("" until then).
    static QByteArray WaitForMark();

private:
    QByteArray m_public, m_secret;
};
