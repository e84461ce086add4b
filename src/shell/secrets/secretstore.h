#pragma once

#include <QHash>
#include <QString>

#include <memory>

// Secrets the user gives the program (the TMDb key) are kept in the desktop's secret store
// (the Secret Service of GNOME Keyring or KWallet, through qtkeychain), never in the settings
// file, never logged. Where no secret store answers, a secret is kept for the running session
// only, and the settings window says so.
namespace secrets {

// What a secret store said.
struct Answer {
    enum class Outcome { Done, NotFound, NoStore, Failed };
    Outcome outcome = Outcome::NoStore;
    QString value;  // a secret read
    QString error;  // why it failed, without the secret
};

// A secret store: qtkeychain's by default; tests give their own.
class Backend {
public:
    virtual ~Backend() = default;
    virtual Answer read(const QString& name) = 0;
    virtual Answer write(const QString& name, const QString& value) = 0;
    virtual Answer remove(const QString& name) = 0;
};

// The desktop's secret store through qtkeychain, under the program's id.
std::unique_ptr<Backend> KeychainBackend();

// Where a secret is kept.
enum class Place { SecretStore, ThisSessionOnly };

// The program's secrets: the store's, or this session's copy where no store answers.
class Secrets {
public:
    explicit Secrets(std::unique_ptr<Backend> backend);

    // The secret named `name`: read from the store; where none answers, this session's copy,
    // and failing that the environment variable `fallbackVariable` (which test runs set).
    // "" when there is none. The store is asked once a session (it may ask the user to unlock
    // it, with the event loop running meanwhile): later reads give what it said.
    QString read(const QString& name, const char* fallbackVariable = nullptr);
    // Whether the store has been asked for `name` this session: read() then runs no event loop.
    bool hasRead(const QString& name) const { return m_read.contains(name); }
    // Keeps the secret (an empty value forgets it): in the store, or for this session when
    // none answers. A store that answered but refused gives its reason.
    struct Kept {
        Place place = Place::ThisSessionOnly;
        QString error;  // "" when kept
    };
    Kept write(const QString& name, const QString& value);
    // Whether a store answered the last read or write (true before any).
    bool storeAnswers() const { return m_storeAnswers; }

private:
    std::unique_ptr<Backend> m_backend;
    QHash<QString, QString> m_session;
    QHash<QString, QString> m_read;  // what the store said, by name
    bool m_storeAnswers = true;
};

// The program's one Secrets, on qtkeychain unless a test installed another backend.
Secrets& TheSecrets();
void InstallSecretBackend(std::unique_ptr<Backend> backend);

// The TMDb key: its name in the store, and the variable a test run supplies it in.
inline constexpr char16_t kTmdbKeyName[] = u"tmdb-api-key";
inline constexpr char kTmdbKeyVariable[] = "SHELVIO_TMDB_KEY";
QString TmdbKey();

}  // namespace secrets
