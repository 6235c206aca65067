#pragma once
// The export sheet of one episode: the destination, the five options, the
// rows' words and figures (following the episode live), and the episode's
// export run as this sheet sees it: one it started, or one still going when
// it opened. The run itself belongs to the episode and outlives the sheet.

#include "Episode/ExportRun.h"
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
    Q_PROPERTY(QUrl folderUrl READ folderUrl NOTIFY folderChanged)
    Q_PROPERTY(QVariantList rows READ rows NOTIFY rowsChanged)
    Q_PROPERTY(bool exporting READ exporting NOTIFY runChanged)
    Q_PROPERTY(QString result READ result NOTIFY runChanged)
    Q_PROPERTY(bool resultGood READ resultGood NOTIFY runChanged)
    Q_PROPERTY(QString leftOut READ leftOut NOTIFY runChanged)
    Q_PROPERTY(QString renderStatus READ renderStatus NOTIFY runChanged)
    Q_PROPERTY(bool exported READ exported NOTIFY runChanged)

public:
    // Shows the exported folder's first file in the file manager; tests swap it.
    using Reveal = ExportRun::Reveal;

    explicit ExportSheetModel(QObject* parent = nullptr);
    ~ExportSheetModel() override;

    QObject* controllerObject() const;
    void setController(QObject* controller);
    EpisodeController* controller() const;

    // The user's Desktop folder at first.
    QString folder() const { return folder_; }
    void setFolder(const QString& folder);
    Q_INVOKABLE void setFolderUrl(const QUrl& folder);
    QString folderLabel() const;
    // Where the folder chooser starts, encoded as a file URL.
    QUrl folderUrl() const { return QUrl::fromLocalFile(folder_); }

    const Exporter::Options& options() const { return options_; }
    Q_INVOKABLE void setOption(const QString& name, bool on);

    // { option, title, detail, count, on } per option row.
    QVariantList rows() const;
    int unrenderedCount() const;
    qint64 estimatedBytes() const;

    bool exporting() const;
    // Only of a run this sheet has seen going: a fresh sheet shows no old outcome.
    QString result() const;
    bool resultGood() const;
    // What the run this sheet has seen had to leave out; empty when nothing.
    QString leftOut() const;
    QString renderStatus() const;
    // The run this sheet saw finished well and wrote files: it offers to show them.
    bool exported() const;

    // Starts a run unless one is going; returns at once.
    Q_INVOKABLE void exportNow();
    Q_INVOKABLE void showExported();

    // Swaps the episode's run's file manager.
    void setReveal(Reveal reveal);

signals:
    void controllerChanged();
    void folderChanged();
    void rowsChanged();
    void runChanged();
    // A run ended; `result` holds its outcome.
    void finished();

private:
    void followRun(ExportRun* run);

    QPointer<EpisodeController> controller_;
    QPointer<ExportRun> run_;
    QMetaObject::Connection changedConnection_;
    QMetaObject::Connection postersConnection_;
    QString folder_;
    Exporter::Options options_;
    // This sheet started the run, or opened while it was going.
    bool seesRun_ = false;
};

} // namespace vantrel
