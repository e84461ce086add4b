#pragma once

#include <QCoreApplication>
#include <QPointer>

// An object made on first use and kept for the rest of the run, destroyed just before the
// application object starts to go. Past that point no thread handles events any more, so an
// object that owns a network access manager must be gone by then: Qt's HTTP thread ends a
// request its owner aborted only when it handles the abort, and a manager destroyed later
// leaves that request's parts behind.
template <typename T>
T& AppObject() {
    static QPointer<T> object;
    if (!object) {
        object = new T(QCoreApplication::instance());
        qAddPostRoutine([] { delete object.data(); });
    }
    return *object;
}
