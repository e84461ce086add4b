/*
 * Reopens a finished PDF with the qpdf library, sets an open action in its document catalog, and
 * writes the whole document into memory. The bytes are returned instead of saved, so the caller
 * chooses where they go. Any qpdf exception becomes a file-access error carrying qpdf's message.
 */
#include "output/print/printaction.h"

#include "output/outputerrors.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>

#include <exception>
#include <memory>

namespace output {

Result<QByteArray> WithPrintAction(const QString& path) {
    try {
        QPDF pdf;
        pdf.processFile(path.toLocal8Bit().constData());
        QPDFObjectHandle root = pdf.getRoot();
        // replaceKey overwrites any /OpenAction already in the catalog rather than adding a second
        // one.
        root.replaceKey("/OpenAction",
                        QPDFObjectHandle::parse("<< /Type /Action /S /Named /N /Print >>"));
        QPDFWriter writer(pdf);
        writer.setOutputMemory();
        writer.write();
        const std::shared_ptr<Buffer> bytes = writer.getBufferSharedPointer();
        return QByteArray(reinterpret_cast<const char*>(bytes->getBuffer()),
                          static_cast<qsizetype>(bytes->getSize()));
    } catch (const std::exception& failure) {
        return Error{kFileAccessError,
                     QStringLiteral("The print action could not be added to %1: %2")
                         .arg(path, QString::fromLocal8Bit(failure.what()))};
    }
}

}  // namespace output
