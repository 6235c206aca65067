/*
 * Starts the file manager request and lets the request object delete itself once it reports
 * finished.
 */
#include "Episode/RevealItem.h"

#include "Shell/FileManager.h"

namespace vantrel {

void revealInFileManager(const QString& path) {
    auto* files = new FileManager();
    QObject::connect(files, &FileManager::finished, files, &QObject::deleteLater);
    files->showItem(path);
}

} // namespace vantrel
