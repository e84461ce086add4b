/*
 * Encodes each line as UTF-8, adds CR LF, and writes it whole.
 */
#include "output/linewriter.h"

#include <QIODevice>

namespace output {

bool LineWriter::writeLine(const QString& line) {
    const QByteArray bytes = line.toUtf8() + "\r\n";
    return m_device.write(bytes) == bytes.size();
}

}  // namespace output
