#include "cataloguefixture.h"

#include <QProcess>

namespace {

using CrashTest = CatalogueFixture;

// Kills a writer at several moments; each time the file must be sound and hold every
// write the writer had reported as done.
TEST_F(CrashTest, AKilledWriterLeavesASoundFileWithEveryCommittedWrite) {
    for (const int killAfter : {3, 40, 150}) {
        QProcess writer;
        writer.start(QStringLiteral(STORE_CRASH_WRITER), {m_path});
        ASSERT_TRUE(writer.waitForStarted());
        QByteArray output;
        while (output.count('\n') < killAfter && writer.state() == QProcess::Running) {
            writer.waitForReadyRead(2000);
            output += writer.readAllStandardOutput();
        }
        writer.kill();  // SIGKILL: no chance to tidy up
        writer.waitForFinished();
        output += writer.readAllStandardOutput();
        ASSERT_GE(output.count('\n'), killAfter) << "the writer stopped by itself";

        EXPECT_EQ(queryRaw(QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
        int lastOwner = 0;
        int discsReported = 0;
        for (const QByteArray& line : output.split('\n')) {
            const QList<QByteArray> words = line.split(' ');
            if (words.size() == 3 && words[0] == "disc") {
                ++discsReported;
                EXPECT_EQ(queryRaw(QStringLiteral(
                                       "SELECT title || '|' || notes || '|' || length(c.cover) "
                                       "FROM dvd LEFT JOIN dvd_cover c USING (id) WHERE id = %1")
                                       .arg(QString::fromLatin1(words[1]))),
                          QStringLiteral("crash-%1|%1|30000").arg(QString::fromLatin1(words[2])));
            } else if (words.size() == 2 && words[0] == "owner") {
                lastOwner = words[1].toInt();
            }
        }
        EXPECT_GT(discsReported, 0);
        // A disc and its cover are written together or not at all.
        EXPECT_EQ(queryRaw(QStringLiteral("SELECT count(*) FROM dvd_cover WHERE id NOT IN "
                                          "(SELECT id FROM dvd)")),
                  QStringLiteral("0"));
        EXPECT_EQ(queryRaw(QStringLiteral("SELECT count(*) FROM dvd WHERE id NOT IN "
                                          "(SELECT id FROM dvd_cover)")),
                  QStringLiteral("0"));
        // The owner may be one write ahead of what was reported, never behind.
        EXPECT_GE(queryRaw(QStringLiteral("SELECT owner FROM owner WHERE id = 1")).toInt(),
                  lastOwner);
        runRaw(QStringLiteral("DELETE FROM dvd"));
    }
}

}  // namespace
