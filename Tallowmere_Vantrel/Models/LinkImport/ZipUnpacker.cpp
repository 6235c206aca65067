/*
 * Extracts a zip archive into a folder with libarchive. Each entry's name, and any link target, is
 * vetted, then its path is rewritten to an absolute one under the folder and its data blocks are
 * copied to a disk writer. Any read, write or vetting failure returns false at once and leaves
 * earlier entries on disk. Bytes from all entries count against one cap.
 */
#include "LinkImport/ZipUnpacker.h"

#include <QDir>
#include <QFile>

#include <archive.h>
#include <archive_entry.h>

#include <memory>

namespace vantrel {

namespace {
// Free the reader and writer on every return path.
struct ReaderDeleter {
    void operator()(archive* a) const { archive_read_free(a); }
};
struct WriterDeleter {
    void operator()(archive* a) const { archive_write_free(a); }
};
} // namespace

bool unpackArchive(const QString& archivePath, const QString& folder, int64_t maximumBytes) {
    if (!QDir().mkpath(folder)) return false;
    std::unique_ptr<archive, ReaderDeleter> reader(archive_read_new());
    std::unique_ptr<archive, WriterDeleter> writer(archive_write_disk_new());
    if (!reader || !writer) return false;
    archive_read_support_format_zip(reader.get());
    archive_read_support_filter_none(reader.get());
    // Entries are written under the folder's absolute path (no chdir, which is
    // process-wide), so absolute names are refused below rather than by a flag.
    archive_write_disk_set_options(writer.get(), ARCHIVE_EXTRACT_PERM | ARCHIVE_EXTRACT_SECURE_NODOTDOT |
                                                     ARCHIVE_EXTRACT_SECURE_SYMLINKS);
    const QByteArray source = QFile::encodeName(archivePath);
    if (archive_read_open_filename(reader.get(), source.constData(), 1 << 16) != ARCHIVE_OK) return false;

    const QString base = QDir(folder).absolutePath() + QLatin1Char('/');
    int64_t written = 0;
    archive_entry* entry = nullptr;
    for (;;) {
        const int next = archive_read_next_header(reader.get(), &entry);
        if (next == ARCHIVE_EOF) break;
        if (next != ARCHIVE_OK) return false;
        const char* name = archive_entry_pathname(entry);
        if (!name) return false;
        const QString inside = QString::fromUtf8(name);
        // Refused here as well as by libarchive, so nothing is half-written.
        if (inside.startsWith(QLatin1Char('/')) || inside.split(QLatin1Char('/')).contains(QStringLiteral("..")))
            return false;
        // A link's target meets the same rule as names, so it can't point outside the folder; a
        // link with no target reads as empty and passes.
        if (archive_entry_filetype(entry) == AE_IFLNK) {
            const QString target = QString::fromUtf8(archive_entry_symlink(entry) ? archive_entry_symlink(entry) : "");
            if (target.startsWith(QLatin1Char('/')) || target.split(QLatin1Char('/')).contains(QStringLiteral("..")))
                return false;
        }
        const QByteArray full = QFile::encodeName(base + inside);
        // Example: base "/tmp/x/" and entry "deno" are written to "/tmp/x/deno".
        archive_entry_set_pathname(entry, full.constData());
        if (archive_write_header(writer.get(), entry) != ARCHIVE_OK) return false;
        const void* block = nullptr;
        size_t size = 0;
        la_int64_t offset = 0;
        for (;;) {
            const int read = archive_read_data_block(reader.get(), &block, &size, &offset);
            if (read == ARCHIVE_EOF) break;
            if (read != ARCHIVE_OK) return false;
            // Counted before writing, so the block that first passes the cap is never written:
            // with the default cap, 999,000,000 bytes followed by a 2,000,000-byte block stops
            // there.
            written += int64_t(size);
            if (written > maximumBytes) return false;
            if (archive_write_data_block(writer.get(), block, size, offset) != ARCHIVE_OK) return false;
        }
        if (archive_write_finish_entry(writer.get()) != ARCHIVE_OK) return false;
    }
    // The writer's close result decides the outcome.
    return archive_write_close(writer.get()) == ARCHIVE_OK;
}

} // namespace vantrel
