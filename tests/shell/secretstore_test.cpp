#include "shell/secrets/secretstore.h"

#include "testenvironment.h"

#include <QDirIterator>
#include <QFile>
#include <QMap>

namespace {

using namespace secrets;

// A store of the test's own: answering from a map, or, without one, like a desktop that
// runs no secret store.
class MapStore final : public Backend {
public:
    explicit MapStore(QMap<QString, QString>* entries, bool refuses = false)
        : m_entries(entries), m_refuses(refuses) {}
    Answer read(const QString& name) override {
        if (!m_entries) return {Answer::Outcome::NoStore, {}, QStringLiteral("no store")};
        if (!m_entries->contains(name)) return {Answer::Outcome::NotFound, {}, {}};
        return {Answer::Outcome::Done, m_entries->value(name), {}};
    }
    Answer write(const QString& name, const QString& value) override {
        if (!m_entries) return {Answer::Outcome::NoStore, {}, QStringLiteral("no store")};
        if (m_refuses) return {Answer::Outcome::Failed, {}, QStringLiteral("locked")};
        m_entries->insert(name, value);
        return {Answer::Outcome::Done, {}, {}};
    }
    Answer remove(const QString& name) override {
        if (!m_entries) return {Answer::Outcome::NoStore, {}, QStringLiteral("no store")};
        m_entries->remove(name);
        return {Answer::Outcome::Done, {}, {}};
    }

private:
    QMap<QString, QString>* m_entries;
    bool m_refuses;
};

const QString kName = QStringLiteral("tmdb-api-key");

class SecretsTest : public TestEnvironment {
protected:
    void TearDown() override {
        qunsetenv(kTmdbKeyVariable);
        TestEnvironment::TearDown();
    }
};

TEST_F(SecretsTest, WithoutAStoreTheKeyLastsTheSessionAndTheVariableStandsIn) {
    qputenv(kTmdbKeyVariable, "from-the-test-run");
    Secrets secrets(std::make_unique<MapStore>(nullptr));
    EXPECT_EQ(secrets.read(kName, kTmdbKeyVariable), QStringLiteral("from-the-test-run"));
    EXPECT_FALSE(secrets.storeAnswers());
    const Secrets::Kept kept = secrets.write(kName, QStringLiteral("typed"));
    EXPECT_EQ(kept.place, Place::ThisSessionOnly);
    EXPECT_EQ(secrets.read(kName, kTmdbKeyVariable), QStringLiteral("typed"));
    secrets.write(kName, QString());
    EXPECT_EQ(secrets.read(kName, kTmdbKeyVariable), QStringLiteral("from-the-test-run"));
}

TEST_F(SecretsTest, AStoreThatAnswersIsTheOnlySource) {
    qputenv(kTmdbKeyVariable, "from-the-test-run");
    QMap<QString, QString> entries;
    Secrets secrets(std::make_unique<MapStore>(&entries));
    // A store without the key: the variable is for runs without a store only.
    EXPECT_EQ(secrets.read(kName, kTmdbKeyVariable), QString());
    EXPECT_EQ(secrets.write(kName, QStringLiteral("typed")).place, Place::SecretStore);
    EXPECT_EQ(entries.value(kName), QStringLiteral("typed"));
    EXPECT_EQ(Secrets(std::make_unique<MapStore>(&entries)).read(kName), QStringLiteral("typed"));
    secrets.write(kName, QString());
    EXPECT_FALSE(entries.contains(kName));
}

TEST_F(SecretsTest, AStoreThatRefusesSaysWhyAndKeepsNothingAside) {
    QMap<QString, QString> entries;
    Secrets secrets(std::make_unique<MapStore>(&entries, true));
    const Secrets::Kept kept = secrets.write(kName, QStringLiteral("typed"));
    EXPECT_EQ(kept.error, QStringLiteral("locked"));
    EXPECT_EQ(secrets.read(kName), QString());
}

// The desktop's own store through qtkeychain. Run by secretstore_test.sh on a private bus
// with a keyring of its own (SHELVIO_SECRET_SERVICE=1); without one, qtkeychain must say that
// no store answers rather than fail or wait.
TEST_F(SecretsTest, TheDesktopStoreKeepsTheKeyAndNothingIsWrittenInClear) {
    const QString key = QStringLiteral("0123456789abcdef0123456789abcdef");
    Secrets secrets(KeychainBackend());
    if (qEnvironmentVariable("SHELVIO_SECRET_SERVICE") != QStringLiteral("1")) {
        EXPECT_EQ(secrets.write(kName, key).place, Place::ThisSessionOnly);
        EXPECT_FALSE(secrets.storeAnswers());
        return;
    }
    const Secrets::Kept kept = secrets.write(kName, key);
    ASSERT_EQ(kept.place, Place::SecretStore);
    ASSERT_EQ(kept.error, QString());
    EXPECT_EQ(Secrets(KeychainBackend()).read(kName), key);
    // Nowhere in clear: not under the home folder (the keyring's own file), not among the
    // program's settings and files.
    int read = 0;
    for (const QString& folder : {qEnvironmentVariable("HOME"), tempPath(QString())}) {
        QDirIterator files(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            if (file.size() > 16 * 1024 * 1024 || !file.open(QIODevice::ReadOnly)) continue;
            ++read;
            EXPECT_FALSE(file.readAll().contains(key.toLatin1())) << qPrintable(file.fileName());
        }
    }
    EXPECT_GT(read, 1);
    EXPECT_EQ(secrets.write(kName, QString()).error, QString());
    EXPECT_EQ(Secrets(KeychainBackend()).read(kName), QString());
}

}  // namespace
