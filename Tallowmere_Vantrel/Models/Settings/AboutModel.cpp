/*
 * Serves the About sheet to QML: a version line built from the application's version, the notice
 * rows, and the Licences folder under the program folder, which can be opened when it exists.
 */
#include "Settings/AboutModel.h"

#include "App/AppFolders.h"
#include "Settings/AboutNotices.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace vantrel {

// By default the program folder is the engine folder and the opener hands the folder, as a local
// file address, to the desktop's handler. The setters replace either one.
AboutModel::AboutModel(QObject* parent)
    : QObject(parent), programFolder_(AppFolders::engineFolder()),
      opener_([](const QString& folder) { QDesktopServices::openUrl(QUrl::fromLocalFile(folder)); }) {}

QString AboutModel::versionLine() const { return AboutNotices::versionLine(QCoreApplication::applicationVersion()); }

QVariantList AboutModel::notices() {
    QVariantList rows;
    // Each row carries id, what, licence and url; the licence file name is not passed on.
    for (const AboutNotices::Notice& notice : AboutNotices::notices())
        rows << QVariantMap{{QStringLiteral("id"), notice.id},
                            {QStringLiteral("what"), notice.what},
                            {QStringLiteral("licence"), notice.licence},
                            {QStringLiteral("url"), notice.url}};
    return rows;
}

QString AboutModel::licencesFolder() const { return AboutNotices::licencesFolder(programFolder_); }

bool AboutModel::hasLicences() const { return QFileInfo(licencesFolder()).isDir(); }

void AboutModel::openLicences() {
    // Nothing happens without an opener or when the path is not a directory.
    if (opener_ && hasLicences()) opener_(licencesFolder());
}

} // namespace vantrel
