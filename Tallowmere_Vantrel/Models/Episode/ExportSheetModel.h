#pragma once
// The export sheet of one episode: the destination, the five options, the
// rows' words and figures (following the episode live), and the run that
// renders what is missing or stale, then hands the folder to the core
// exporter off the interface thread and tells the outcome.

#include "Export/Exporter.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace vantrel {

class EpisodeController;

class ExportSheetModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* controller READ controllerObject WRITE setController NOTIFY controllerChanged)
    Q_PROPERTY(QString folder READ folder WRITE setFolder NOTIFY folderChanged)
    Q_PROPERTY(QString folderLabel READ folderLabel NOTIFY folderChanged)
    Q_PROPERTY(QVariantList rows READ rows NOTIFY rowsChanged)
    Q_PROPERTY(bool exporting READ exporting NOTIFY runChanged)
    Q_PROPERTY(QString result READ result NOTIFY runChanged)
    Q_PROPERTY(bool resultGood READ resultGood NOTIFY runChanged)
    Q_PROPERTY(QString renderStatus READ renderStatus NOTIFY runChanged)

public:
    // Shows the exported folder's first file in the file manager; tests swap it.
    using Reveal = std::function<void(const QString& path)>;

    explicit ExportSheetModel(QObject* parent = nullptr);

    QObject* controllerObject() const;
    void setController(QObject* controller);
    EpisodeController* controller() const;

    // The user's Desktop folder at first.
    QString folder() const { return folder_; }
    void setFolder(const QString& folder);
    Q_INVOKABLE void setFolderUrl(const QUrl& folder);
    QString folderLabel() const;

    const Exporter::Options& options() const { return options_; }
    Q_INVOKABLE void setOption(const QString& name, bool on);

    // { option, title, detail, count, on } per option row.
    QVariantList rows() const;
    int unrenderedCount() const;
    qint64 estimatedBytes() const;

    bool exporting() const { return exporting_; }
    QString result() const { return result_; }
    bool resultGood() const;
    QString renderStatus() const { return renderStatus_; }

    // Starts a run unless one is going; returns at once.
    Q_INVOKABLE void exportNow();

    void setReveal(Reveal reveal) { reveal_ = std::move(reveal); }

signals:
    void controllerChanged();
    void folderChanged();
    void rowsChanged();
    void runChanged();
    // A run ended; `result` holds its outcome.
    void finished();

private:
    void writeFolder();
    void endRun(const QString& result);

    QPointer<EpisodeController> controller_;
    QMetaObject::Connection changedConnection_;
    QString folder_;
    Exporter::Options options_;
    bool exporting_ = false;
    QString result_;
    QString renderStatus_;
    Reveal reveal_;
};

} // namespace vantrel
