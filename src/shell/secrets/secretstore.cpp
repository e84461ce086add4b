/*
 * Keeps named secrets in the desktop secret store through qtkeychain, with a per-session fallback.
 * KeychainStore runs each read, write or delete job to its end in a nested event loop and maps the
 * job's error to an Answer outcome. Secrets sits in front of a backend. It caches per name what
 * the store said in m_read, keeps values in m_session when no store answers, and records in
 * m_storeAnswers whether the last call reached a store. TheSecrets creates the shared instance on
 * first use unless InstallSecretBackend put one in first; a later install replaces it along with
 * its caches.
 */
#include "shell/secrets/secretstore.h"

#include <qt6keychain/keychain.h>

#include <QEventLoop>

namespace secrets {

namespace {

const QString kService = QStringLiteral("io.github.shelvio.Shelvio");

// Only Failed and NoStore answers carry the job's error string; Done and NotFound carry none.
Answer answerOf(const QKeychain::Job& job) {
    switch (job.error()) {
        case QKeychain::NoError:
            return {Answer::Outcome::Done, {}, {}};
        case QKeychain::EntryNotFound:
            return {Answer::Outcome::NotFound, {}, {}};
        case QKeychain::AccessDenied:
        case QKeychain::AccessDeniedByUser:
        case QKeychain::CouldNotDeleteEntry:
            return {Answer::Outcome::Failed, {}, job.errorString()};
        case QKeychain::NoBackendAvailable:
        case QKeychain::NotImplemented:
        case QKeychain::OtherError:
            // Without a session bus, or with no service on it ("Cannot autolaunch D-Bus"),
            // there is no store to keep anything in.
            break;
    }
    return {Answer::Outcome::NoStore, {}, job.errorString()};
}

// Runs a job to its end with the event loop alive (the store may ask the user to unlock it).
void runToEnd(QKeychain::Job& job) {
    // The job is a local of the caller, so it must not delete itself once finished.
    job.setAutoDelete(false);
    // Never the library's plain-text file when the store is missing.
    job.setInsecureFallback(false);
    QEventLoop loop;
    // The loop quits on the job's finished signal, so loop.exec() returns only when the job is
    // done.
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    loop.exec();
}

class KeychainStore final : public Backend {
public:
    Answer read(const QString& name) override {
        QKeychain::ReadPasswordJob job(kService);
        job.setKey(name);
        runToEnd(job);
        Answer answer = answerOf(job);
        // The value is taken only on Done; NotFound leaves it empty, and read() then caches "".
        if (answer.outcome == Answer::Outcome::Done) answer.value = job.textData();
        return answer;
    }
    Answer write(const QString& name, const QString& value) override {
        QKeychain::WritePasswordJob job(kService);
        job.setKey(name);
        job.setTextData(value);
        runToEnd(job);
        return answerOf(job);
    }
    Answer remove(const QString& name) override {
        QKeychain::DeletePasswordJob job(kService);
        job.setKey(name);
        runToEnd(job);
        Answer answer = answerOf(job);
        // Nothing to forget is forgotten.
        if (answer.outcome == Answer::Outcome::NotFound) answer.outcome = Answer::Outcome::Done;
        return answer;
    }
};

std::unique_ptr<Secrets>& installed() {
    static std::unique_ptr<Secrets> secrets;
    return secrets;
}

}  // namespace

std::unique_ptr<Backend> KeychainBackend() {
    return std::make_unique<KeychainStore>();
}

Secrets::Secrets(std::unique_ptr<Backend> backend) : m_backend(std::move(backend)) {}

QString Secrets::read(const QString& name, const char* fallbackVariable) {
    // On a cache hit the store is not asked again, even when what it said was "" from NotFound.
    if (const auto said = m_read.constFind(name); said != m_read.cend()) return *said;
    const Answer answer = m_backend->read(name);
    // Every backend answer updates this flag, and a Failed answer counts as a store that answered.
    m_storeAnswers = answer.outcome != Answer::Outcome::NoStore;
    if (answer.outcome == Answer::Outcome::Done || answer.outcome == Answer::Outcome::NotFound) {
        m_read.insert(name, answer.value);
        return answer.value;
    }
    // Failed: the store answered but refused. The call returns "" without trying the session copy
    // or the environment variable, and caches nothing, so the next read asks the store again.
    if (m_storeAnswers) return {};
    // NoStore: the session copy is tried first, then the environment variable. Nothing is cached,
    // so a store that appears later is asked on the next read.
    if (const auto kept = m_session.constFind(name); kept != m_session.cend()) return *kept;
    return fallbackVariable ? qEnvironmentVariable(fallbackVariable) : QString();
}

Secrets::Kept Secrets::write(const QString& name, const QString& value) {
    // An empty value removes the entry. remove() turns NotFound into Done, so forgetting an absent
    // secret succeeds.
    const Answer answer = value.isEmpty() ? m_backend->remove(name) : m_backend->write(name, value);
    m_storeAnswers = answer.outcome != Answer::Outcome::NoStore;
    if (answer.outcome == Answer::Outcome::Done) {
        // On success the session copy is dropped and the cache takes the new value, so a following
        // read does not reach the store.
        m_session.remove(name);
        m_read.insert(name, value);
        return {Place::SecretStore, {}};
    }
    // Failed: the reason is returned with SecretStore as the place, and the session copy and cache
    // are left untouched.
    if (m_storeAnswers) return {Place::SecretStore, answer.error};
    if (value.isEmpty())
        m_session.remove(name);
    else
        m_session.insert(name, value);
    return {Place::ThisSessionOnly, {}};
}

Secrets& TheSecrets() {
    // The instance is created on first use with the qtkeychain backend.
    if (!installed()) installed() = std::make_unique<Secrets>(KeychainBackend());
    return *installed();
}

void InstallSecretBackend(std::unique_ptr<Backend> backend) {
    installed() = std::make_unique<Secrets>(std::move(backend));
}

QString TmdbKey() {
    // Trimmed so that whitespace around a pasted key is dropped.
    return TheSecrets().read(QString::fromUtf16(kTmdbKeyName), kTmdbKeyVariable).trimmed();
}

}  // namespace secrets
