/*
 * Builds multipart/form-data bodies as temporary files in an owner-only scratch folder. writeBody
 * writes text fields and at most one file part into a new file and returns a TemporaryBody, whose
 * destructor deletes that file. scratchFolder creates the folder and, once per process, removes
 * bodies older than an hour. clearBodiesLeftBefore removes bodies older than a given time on
 * request.
 */
#include "Net/Multipart.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUuid>

#include <mutex>
#include <stdexcept>

namespace vantrel::net {
namespace {

// The attached file is copied 4 MiB at a time, so it is never held whole in memory.
constexpr qint64 copyChunk = 4 * 1024 * 1024;

[[noreturn]] void fail(const QString& message) { throw std::runtime_error(message.toStdString()); }

} // namespace

TemporaryBody::~TemporaryBody() {
    if (!path_.isEmpty()) QFile::remove(path_);
}

QByteArray Multipart::newBoundary() {
    // A fresh random boundary for each call, made only of letters, digits and hyphens.
    return "vantrel-" + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper().toLatin1();
}

QByteArray Multipart::contentType() const { return "multipart/form-data; boundary=" + boundary; }

QByteArray quotedFieldValue(const QString& value) {
    // Percent-escapes the double quote, CR and LF, the bytes that could end the quoted value or
    // the header line, and passes every other UTF-8 byte as is; a"b becomes "a%22b".
    QByteArray out = "\"";
    for (const char c : value.toUtf8()) {
        if (c == '"')
            out += "%22";
        else if (c == '\r')
            out += "%0D";
        else if (c == '\n')
            out += "%0A";
        else
            out += c;
    }
    return out + "\"";
}

int clearStaleBodies(const QString& folder, const QDateTime& before) {
    int removed = 0;
    const QFileInfoList found =
        QDir(folder).entryInfoList({QStringLiteral("upload-*.multipart")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& file : found)
        if (file.lastModified() < before && QFile::remove(file.absoluteFilePath())) ++removed;
    return removed;
}

QString scratchFolder() {
    QString base = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    // Falls back to the system temporary folder when there is no cache location.
    if (base.isEmpty()) base = QDir::tempPath();
    const QString folder = QDir(base).filePath(QStringLiteral("uploads"));
    QDir().mkpath(folder);
    // Restricts the folder to its owner again on every call.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Left by a run that ended mid-upload. Only this run sends from here, and
    // nothing of it is in flight yet; an hour's margin spares any other
    // instance sharing the folder.
    static std::once_flag cleared;
    std::call_once(cleared, [&folder] { clearStaleBodies(folder, QDateTime::currentDateTime().addSecs(-3600)); });
    return folder;
}

int clearBodiesLeftBefore(const QDateTime& start) { return clearStaleBodies(scratchFolder(), start); }

TemporaryBody Multipart::writeBody(const QString& folder) const {
    const QString name =
        QStringLiteral("upload-%1.multipart").arg(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
    QFile out(QDir(folder).filePath(name));
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        fail(QStringLiteral("%1 couldn't be made: %2").arg(out.fileName(), out.errorString()));
    // Built right after opening, so any later fail() throw unwinds through ~TemporaryBody and
    // deletes the partial file.
    TemporaryBody body(out.fileName());

    auto write = [&out](const QByteArray& bytes) {
        // A short write counts as a failure, for example on a full disk.
        if (out.write(bytes) != bytes.size()) fail(QStringLiteral("%1 couldn't be written: %2").arg(out.fileName(), out.errorString()));
    };
    // The text fields go first in their stored order, then the file part, then the closing
    // boundary.
    for (const auto& [fieldName, value] : parts) {
        write("--" + boundary + "\r\n");
        write("Content-Disposition: form-data; name=" + quotedFieldValue(fieldName) + "\r\n\r\n");
        write(value.toUtf8() + "\r\n");
    }
    if (file) {
        QFile in(file->path);
        if (!in.open(QIODevice::ReadOnly)) fail(QStringLiteral("%1 couldn't be read: %2").arg(file->path, in.errorString()));
        write("--" + boundary + "\r\n");
        write("Content-Disposition: form-data; name=" + quotedFieldValue(file->name) +
              "; filename=" + quotedFieldValue(QFileInfo(file->path).fileName()) + "\r\n");
        write("Content-Type: " + file->type.toUtf8() + "\r\n\r\n");
        for (;;) {
            const QByteArray chunk = in.read(copyChunk);
            // An empty read means either the end of the file or an error, and error() tells the
            // two apart.
            if (chunk.isEmpty()) {
                if (in.error() != QFileDevice::NoError)
                    fail(QStringLiteral("%1 couldn't be read: %2").arg(file->path, in.errorString()));
                break;
            }
            write(chunk);
        }
        write("\r\n");
    }
    write("--" + boundary + "--\r\n");
    // Flushed before returning, so a write error surfaces here as an exception rather than being
    // lost when the file closes.
    if (!out.flush()) fail(QStringLiteral("%1 couldn't be written: %2").arg(out.fileName(), out.errorString()));
    return body;
}

} // namespace vantrel::net
