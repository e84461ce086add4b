#pragma once

#include <QString>

class QIODevice;

namespace output {

// Writes text files line by line as the pages and lists of the program are: UTF-8, each line
// ended by CR LF, nothing held back.
class LineWriter {
public:
    explicit LineWriter(QIODevice& device) : m_device(device) {}

    // False when the device took less than the whole line.
    bool writeLine(const QString& line);

private:
    QIODevice& m_device;
};

}  // namespace output
