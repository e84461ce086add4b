#include "trailers/ui/trailerplayermodule.h"

#include "trailers/ui/trailerplayer.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QLibrary>
#include <QOpenGLContext>
#include <QStringList>

QT_BEGIN_NAMESPACE
// Qt's own hook for the context every other OpenGL context shares with; the browser engine
// sets it through the same call when it is linked from the start.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);
QT_END_NAMESPACE

namespace {

QOpenGLContext* sharedContext = nullptr;
QtMessageHandler earlierHandler = nullptr;

// Qt warns that the sharing attribute belongs before the application starts. That is for the
// context it would make there; this one is made before any OpenGL window exists, as the
// browser engine's own start-up does it, so the warning is dropped and nothing else.
void dropLateAttributeWarning(QtMsgType type, const QMessageLogContext& context,
                              const QString& message) {
    if (type == QtWarningMsg &&
        message.startsWith(QLatin1StringView("Attribute Qt::AA_ShareOpenGLContexts")))
        return;
    earlierHandler(type, context, message);
}

void deleteSharedContext() {
    if (QOpenGLContext::globalShareContext() == sharedContext)
        qt_gl_set_global_share_context(nullptr);
    delete sharedContext;
    sharedContext = nullptr;
}

// The browser engine hands its frames to the window through textures of an OpenGL context
// that every context shares with. Made now, before the engine loads and before any of its
// windows exist, it serves as well as one made at start-up. Where no OpenGL context can be
// made (a display without it) the engine draws without the graphics card.
void shareOpenGLContexts() {
    if (QOpenGLContext::globalShareContext()) return;
    auto context = std::make_unique<QOpenGLContext>();
    context->setFormat(QSurfaceFormat::defaultFormat());
    if (!context->create()) return;
    sharedContext = context.release();
    qt_gl_set_global_share_context(sharedContext);
    qAddPostRoutine(deleteSharedContext);
    // The engine and Qt's OpenGL widgets check the attribute before sharing.
    earlierHandler = qInstallMessageHandler(dropLateAttributeWarning);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    qInstallMessageHandler(earlierHandler);
}

QStringList moduleCandidates() {
    const QDir programFolder(QCoreApplication::applicationDirPath());
    const QString name = QString::fromLatin1(kTrailerPlayerModuleName);
    // Beside the program in the build tree; in its library folder once installed.
    return {programFolder.filePath(name),
            programFolder.filePath(QStringLiteral(SHELVIO_INSTALLED_MODULE_DIR "/") + name)};
}

}  // namespace

Result<PlayTrailerEntry> LoadTrailerPlayerModule() {
    static PlayTrailerEntry entry = nullptr;
    if (entry) return entry;
    shareOpenGLContexts();
    QString failures;
    for (const QString& path : moduleCandidates()) {
        QLibrary module(path);
        // Every symbol now: a module that does not fit the program fails here, not mid-play.
        module.setLoadHints(QLibrary::ResolveAllSymbolsHint);
        if (!module.load()) {
            failures += module.errorString() + QLatin1Char('\n');
            continue;
        }
        entry = reinterpret_cast<PlayTrailerEntry>(module.resolve(kTrailerPlayerEntryName));
        if (entry) return entry;
        failures += module.errorString() + QLatin1Char('\n');
        module.unload();
    }
    return Error{0, QStringLiteral("The trailer player cannot be loaded:\n") + failures.trimmed()};
}

void UseTrailerPlayerModule() {
    SetTrailerPlayerRunner([](const QUrl& address, TrailerDisc& disc, QWidget* owner) {
        const Result<PlayTrailerEntry> entry = LoadTrailerPlayerModule();
        if (!entry) {
            qWarning("%s", qPrintable(entry.error().description));
            QDesktopServices::openUrl(address);
            return;
        }
        (*entry)(address, disc, owner);
    });
}
