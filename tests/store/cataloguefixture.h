#pragma once

#include "testenvironment.h"

#include "store/catalogue.h"

#include <QString>

// A fresh catalogue file in the program folder, named by DBPath, with a few discs.
class CatalogueFixture : public TestEnvironment {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs statements of the engine's own SQL on the file, outside the program's connection.
    void runRaw(const QString& sql);
    // One value read with the engine's own SQL, as text ("" for NULL).
    QString queryRaw(const QString& sql);
    // Adds a disc and returns its id.
    qint64 addDisc(const QString& title, int year, const QString& extraColumns = {},
                   const QString& extraValues = {});

    // A disc's cover as the catalogue keeps it, in a table of its own: setCover writes it
    // (empty bytes remove it), coverHex reads it as upper-case hex ("" when there is none,
    // "<in the row>" when a cover was left in the disc's own row, where it never belongs).
    void setCover(qint64 id, const QByteArray& bytes);
    QString coverHex(qint64 id);

    QString m_path;
    Catalogue m_catalogue;
};
