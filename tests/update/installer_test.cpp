/*
 * Checks the installer's package-path rule, the Ed25519 signature check and the verified run of a
 * downloaded installer, then the update download's progress, cancel and failures. InstallerTest
 * points the vendor site setting at a local web fixture. Every SignedInstallerSite made writes its
 * public key as the vendor key, so the one made last is the key checked against. The installers
 * are shell scripts that leave a mark file when they start.
 */
#include "update/installer.h"

#include "shell/programfolder.h"
#include "shell/settingnames.h"
#include "shell/settings.h"
#include "signedinstaller.h"
#include "testenvironment.h"
#include "update/updatedownload.h"
#include "webfixture.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// Bytes 256 apart always differ, so a piece written at the wrong offset changes the file. The i*7
// term repeats every 256 bytes, and the i/251 term adds 1 or 2 across that span: byte 0 is 0, and
// byte 256 is 1792+1, which is 1 as a char.
QByteArray bytesOf(int size) {
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 + i / 251);
    return bytes;
}

bool exists(const QString& path) {
    return QFile::exists(path);
}

class InstallerTest : public TestEnvironment {
protected:
    void SetUp() override {
        TestEnvironment::SetUp();
        CreateSettingsKey();
        WriteSetting(setting::VendorSite, site.siteUrl());
    }
    WebFixture site;
};

// Only a path inside /usr counts, matched by whole directory names: a path leaving /usr by "..",
// "/usrlocal" and a "usr" inside another name are all not packaged.
TEST(PackageManagedInstall, OnlyAProgramUnderUsrIsTheSystemsOwn) {
    const struct {
        const char* path;
        bool packaged;
    } cases[] = {
        {"/usr/bin/shelvio", true},
        {"/usr/local/bin/shelvio", true},
        {"/usr/../home/ann/Shelvio/shelvio", false},
        {"/home/ann/Shelvio/shelvio", false},
        {"/opt/usrshelvio/shelvio", false},
        {"/usrlocal/shelvio", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsPackageManagedInstall(QString::fromLatin1(c.path)), c.packaged) << c.path;
}

TEST_F(InstallerTest, SignatureVerifiesOnlyTheSignedBytesWithTheVendorsKey) {
    SignedInstallerSite vendor;
    SignedInstallerSite other;  // the last one made is the key in the settings
    const QByteArray data = "installer bytes";
    const QByteArray signature = vendor.sign(data);
    EXPECT_TRUE(SignatureVerifies(data, signature, vendor.publicKeyBase64()));
    EXPECT_FALSE(SignatureVerifies(data + "!", signature, vendor.publicKeyBase64()));
    EXPECT_FALSE(SignatureVerifies(data, signature, other.publicKeyBase64()));
    // A signature one byte short of the 64 bytes of an Ed25519 signature fails.
    EXPECT_FALSE(SignatureVerifies(data, signature.left(63), vendor.publicKeyBase64()));
    EXPECT_FALSE(SignatureVerifies(data, signature, QStringLiteral("not base64!")));
    EXPECT_EQ(VendorPublicKey(), other.publicKeyBase64());
}

TEST_F(InstallerTest, TheBuiltInKeyIsAWholeEd25519Key) {
    // An empty VendorKey setting falls back to the built-in key, which decodes to the 32 bytes of
    // an Ed25519 public key.
    WriteSetting(setting::VendorKey, QString());
    EXPECT_EQ(QByteArray::fromBase64(VendorPublicKey().toLatin1()).size(), 32);
}

TEST_F(InstallerTest, ASignedInstallerRunsWithSilent) {
    SignedInstallerSite vendor;
    // The vendor site serves the installer and its signature, and the same bytes are written at
    // the save path as if they had been downloaded.
    vendor.serveSigned(site, SignedInstallerSite::MarkingScript());
    const QString path = InstallerSavePath();
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(SignedInstallerSite::MarkingScript());
    out.close();

    const Status started = RunVerifiedInstaller(path);

    ASSERT_TRUE(started) << started.error().description.toStdString();
    // The script records its arguments, so this shows that it ran with exactly "--silent".
    EXPECT_EQ(SignedInstallerSite::WaitForMark(), "--silent");
    EXPECT_EQ(path, ProgramFile(QStringLiteral("setup.run")));
}

TEST_F(InstallerTest, AnUnsignedOrWronglySignedInstallerIsDeletedAndNeverRun) {
    SignedInstallerSite stranger;
    const QByteArray strangersSignature = stranger.sign(SignedInstallerSite::MarkingScript());
    SignedInstallerSite vendor;
    const QByteArray otherBytesSignature = vendor.sign("another installer");
    const QByteArray garbage = "not a signature";
    const struct {
        const char* name;
        const QByteArray* signature;
    } cases[] = {
        {"no signature file", nullptr},
        {"signed by another key", &strangersSignature},
        {"signature of other bytes", &otherBytesSignature},
        {"garbage", &garbage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh site for each case, so the previous case's signature file cannot still be
        // served; the "no signature file" case depends on that.
        WebFixture own;
        WriteSetting(setting::VendorSite, own.siteUrl());
        vendor.serve(own, SignedInstallerSite::MarkingScript(), c.signature);
        const QString path = InstallerSavePath();
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(SignedInstallerSite::MarkingScript());
        out.close();

        const Status started = RunVerifiedInstaller(path);

        ASSERT_FALSE(started);
        EXPECT_EQ(started.error().description,
                  QStringLiteral("The downloaded installer is not signed by the vendor and has "
                                 "been deleted."));
        EXPECT_FALSE(exists(path));
        QTest::qWait(200);  // a started script would have left its mark by now
        EXPECT_FALSE(exists(ProgramFile(QStringLiteral("mark"))));
    }
}

class UpdateDownloadTest : public InstallerTest {
protected:
    QString saveFile() const { return ProgramFile(QStringLiteral("setup.run")); }
};

TEST_F(UpdateDownloadTest, ASlowDownloadReportsProgressThenWritesExactlyTheBytes) {
    const QByteArray body = bytesOf(200'000);
    // 200,000 bytes in ten pieces 60 ms apart, so progress is reported several times before the
    // end.
    site.answer(u"/slow", {.body = body, .chunks = 10, .chunkInterval = 60ms});
    UpdateDownload download;
    QSignalSpy progress(&download, &UpdateDownload::DownloadProgress);
    QSignalSpy complete(&download, &UpdateDownload::DownloadComplete);
    QSignalSpy error(&download, &UpdateDownload::DownloadError);

    download.BeginDownload(site.url(u"/slow"), saveFile());
    EXPECT_TRUE(download.began());
    ASSERT_TRUE(complete.wait(10'000));

    EXPECT_EQ(error.count(), 0);
    EXPECT_EQ(complete.at(0).at(0).toLongLong(), body.size());
    EXPECT_EQ(complete.at(0).at(1).toString(), saveFile());
    ASSERT_GE(progress.count(), 5);  // ten pieces, 60 ms apart, each one told
    qint64 last = 0;
    // Each progress event carries the bytes so far, strictly rising, and the total, which is
    // always the body size; the last event reaches the total.
    for (const QList<QVariant>& event : progress) {
        EXPECT_GT(event.at(0).toLongLong(), last);
        EXPECT_EQ(event.at(1).toLongLong(), body.size());
        last = event.at(0).toLongLong();
    }
    EXPECT_EQ(last, body.size());
    QFile file(saveFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), body);
}

TEST_F(UpdateDownloadTest, CancelStopsTheDownloadWithoutAFileOrAnEvent) {
    site.answer(u"/slow", {.body = bytesOf(100'000), .chunks = 50, .chunkInterval = 50ms});
    UpdateDownload download;
    QSignalSpy progress(&download, &UpdateDownload::DownloadProgress);
    QSignalSpy complete(&download, &UpdateDownload::DownloadComplete);
    QSignalSpy error(&download, &UpdateDownload::DownloadError);
    download.BeginDownload(site.url(u"/slow"), saveFile());
    // Waiting for the first progress makes sure the cancel hits a download already under way.
    ASSERT_TRUE(progress.wait(5000));

    download.CancelDownload(QStringLiteral("another file"));  // not this download
    EXPECT_TRUE(download.isRunning());
    // Cancelling the matching path stops the download at once. The 300 ms wait then shows that no
    // late complete or error signal arrives and that the partial file is gone.
    download.CancelDownload(saveFile());

    EXPECT_FALSE(download.isRunning());
    QTest::qWait(300);
    EXPECT_EQ(complete.count(), 0);
    EXPECT_EQ(error.count(), 0);
    EXPECT_FALSE(exists(saveFile()));
}

TEST_F(UpdateDownloadTest, DownloadsThatEndWithoutTheWholeFileAreErrors) {
    const QByteArray body = bytesOf(50'000);
    const struct {
        const char* name;
        WebAnswer answer;
        qint64 sizeLimit;
    } cases[] = {
        {"connection lost mid-way", {.body = body, .chunks = 10, .closeAfterChunks = 4}, 1'000'000},
        {"empty", {.body = {}}, 1'000'000},
        {"error page", {.status = 500, .body = "<html>oops</html>"}, 1'000'000},
        {"larger than the limit", {.body = body}, 10'000},
    };
    // Four endings short of a whole file: the connection closed after 4 of 10 pieces, an empty
    // body, a 500 page, and 50,000 bytes against a 10,000-byte limit. Each must signal an error
    // naming the save path and leave no file, and the file is removed first so that a leftover
    // from an earlier case cannot pass that check.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        site.answer(u"/file", c.answer);
        QFile::remove(saveFile());
        UpdateDownload download;
        download.setLimits(c.sizeLimit, 10s);
        QSignalSpy complete(&download, &UpdateDownload::DownloadComplete);
        QSignalSpy error(&download, &UpdateDownload::DownloadError);

        download.BeginDownload(site.url(u"/file"), saveFile());
        ASSERT_TRUE(error.wait(10'000));

        EXPECT_EQ(error.at(0).at(0).toString(), saveFile());
        EXPECT_EQ(complete.count(), 0);
        EXPECT_FALSE(exists(saveFile()));
    }
}

TEST_F(UpdateDownloadTest, ARedirectDownFromHttpsIsAnErrorNotAStartFailure) {
    WebFixture secure(WebFixture::Https);
    // An HTTPS site redirects to the plain HTTP fixture. The download signals an error and, unlike
    // the start failure below, shows no message box; the plain site is never asked and nothing is
    // written.
    secure.answer(u"/setup",
                  {.status = 302, .headers = {{"Location", site.url(u"/setup").toEncoded()}}});
    site.answer(u"/setup", {.body = "#!/bin/sh\n"});
    UpdateDownload download;
    QSignalSpy error(&download, &UpdateDownload::DownloadError);
    download.BeginDownload(secure.url(u"/setup"), saveFile());
    ASSERT_TRUE(error.wait(10'000));
    EXPECT_TRUE(services().messages.empty());
    EXPECT_TRUE(site.requests().isEmpty());
    EXPECT_FALSE(exists(saveFile()));
}

TEST_F(UpdateDownloadTest, AnAddressThatCannotBeFetchedIsACriticalMessage) {
    UpdateDownload download;
    // An ftp address is not fetched at all: after a short event wait there is one critical box
    // with the update error title and "Not a web address".
    download.BeginDownload(QUrl(QStringLiteral("ftp://127.0.0.1/Shelvio-setup.run")), saveFile());
    QTest::qWait(50);
    ASSERT_EQ(services().messages.size(), 1u);
    const MessageBoxRequest& box = services().messages[0];
    EXPECT_EQ(box.icon, MessageIcon::Critical);
    EXPECT_EQ(box.title, QStringLiteral("Shelvio Update Error"));
    EXPECT_TRUE(box.text.startsWith(
        QStringLiteral("Error downloading update.\n\nError Description: Not a web address")))
        << box.text.toStdString();
}

}  // namespace
