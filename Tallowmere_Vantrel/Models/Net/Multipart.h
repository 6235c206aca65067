#pragma once
// A multipart/form-data body written to a file of its own, so that a large
// video is streamed from disk and never held in memory.

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace vantrel::net {

// A file that is removed when this object goes, whatever happened meanwhile.
class TemporaryBody {
public:
    explicit TemporaryBody(QString path) : path_(std::move(path)) {}
    ~TemporaryBody();
    TemporaryBody(TemporaryBody&& other) noexcept : path_(std::exchange(other.path_, {})) {}
    TemporaryBody& operator=(TemporaryBody&&) = delete;
    TemporaryBody(const TemporaryBody&) = delete;
    const QString& path() const { return path_; }

private:
    QString path_;
};

struct Multipart {
    struct FilePart {
        QString name;
        QString path;
        QString type;
    };

    QByteArray boundary;
    std::vector<std::pair<QString, QString>> parts; // text fields, in this order
    std::optional<FilePart> file;

    // "vantrel-" and a new upper-case UUID.
    static QByteArray newBoundary();
    // "multipart/form-data; boundary=<boundary>"
    QByteArray contentType() const;

    // Writes the body into `folder` as "upload-<UUID>.multipart", readable by
    // the owner only; the file part is copied in 4 MiB reads. Throws
    // std::runtime_error (with the file's own description) when a file can't
    // be written or read; no body file is left behind then.
    TemporaryBody writeBody(const QString& folder) const;
};

// The folder for body files: under the user's cache folder, owner-only. The
// first call of a run clears what a crash or a kill left there.
QString scratchFolder();
// Removes the body files in `folder` last written before `before` (each a
// whole copy of a clip); other files stay. The number removed.
int clearStaleBodies(const QString& folder, const QDateTime& before);
// At the start of the application: the body files of the scratch folder
// written before `start`, whatever their age (a kill leaves them behind).
int clearBodiesLeftBefore(const QDateTime& start);

// A header value as a quoted form-data name: quote, CR and LF percent-encoded.
QByteArray quotedFieldValue(const QString& value);

} // namespace vantrel::net
