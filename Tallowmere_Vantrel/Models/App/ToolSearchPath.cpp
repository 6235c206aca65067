/*
 * Builds the ordered list of folders searched for command-line tools: a given first folder, the
 * absolute entries of PATH, two per-user bin folders, the folders of several Node version
 * managers, then fixed system folders. Each entry is cleaned and kept only when absolute and not
 * already listed, so its first occurrence decides its place. The npm prefix, Volta, fnm, asdf and
 * nvm locations each come from an environment variable when it holds an absolute path, else from
 * the usual folder under home, and only those that exist on disk are kept.
 */
#include "App/ToolSearchPath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QVersionNumber>

#include <algorithm>

namespace vantrel::ToolSearchPath {

namespace {

bool isFolder(const QString& path) { return QFileInfo(path).isDir(); }

// A folder named by a variable when it holds an absolute path, else the default.
QString folderFrom(const QProcessEnvironment& environment, const QString& name, const QString& fallback) {
    // An unset variable or a relative path gives the fallback.
    const QString given = environment.value(name);
    return QDir::isAbsolutePath(given) ? given : fallback;
}

// The `prefix` line of the user's ~/.npmrc; "~/" and "${HOME}" stand for the home folder.
QString npmrcPrefix(const QString& home) {
    QFile file(QDir(home).filePath(QStringLiteral(".npmrc")));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    // Captures the value without surrounding spaces; each matching line replaces the last, so the
    // last `prefix` line in the file counts.
    static const QRegularExpression line(QStringLiteral("^\\s*prefix\\s*=\\s*(.+?)\\s*$"));
    QString prefix;
    for (const QString& text : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        const auto match = line.match(text);
        if (match.hasMatch()) prefix = match.captured(1);
    }
    // Strips one pair of matching quotes: "\"~/npm\"" becomes "~/npm", which the next line turns
    // into the home folder followed by "/npm".
    if (prefix.size() >= 2 && prefix.front() == prefix.back() && (prefix.front() == '"' || prefix.front() == '\''))
        prefix = prefix.mid(1, prefix.size() - 2);
    if (prefix.startsWith(QLatin1String("~/"))) prefix = home + prefix.mid(1);
    prefix.replace(QLatin1String("${HOME}"), home);
    return prefix;
}

// nvm's installed versions, the default alias's first, then newest first.
QStringList nvmFolders(const QString& nvm) {
    const QDir versions(QDir(nvm).filePath(QStringLiteral("versions/node")));
    QList<std::pair<QVersionNumber, QString>> found;
    for (const QString& name : versions.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        // Only folders named like "v20.11.1" whose rest parses as a version are kept.
        if (!name.startsWith(QLatin1Char('v'))) continue;
        const QVersionNumber number = QVersionNumber::fromString(name.mid(1));
        if (!number.isNull()) found.append({number, name});
    }
    // Sorted newest version first.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    QFile aliasFile(QDir(nvm).filePath(QStringLiteral("alias/default")));
    QString alias;
    if (aliasFile.open(QIODevice::ReadOnly | QIODevice::Text)) alias = QString::fromUtf8(aliasFile.readAll()).trimmed();
    if (alias.startsWith(QLatin1Char('v'))) alias = alias.mid(1);
    const QVersionNumber wanted = QVersionNumber::fromString(alias);
    // An alias that doesn't parse as a version leaves the order newest first.
    if (!wanted.isNull()) {
        // "20" means the newest 20.x.y installed.
        const auto chosen = std::find_if(found.begin(), found.end(), [&](const auto& entry) {
            return wanted.isPrefixOf(entry.first);
        });
        // Moves the chosen version to the front and keeps the others in order: 22.1.0, 20.11.1,
        // 20.9.0 with alias "20" become 20.11.1, 22.1.0, 20.9.0.
        if (chosen != found.end()) std::rotate(found.begin(), chosen, chosen + 1);
    }
    QStringList folders;
    for (const auto& entry : found) folders << versions.filePath(entry.second + QStringLiteral("/bin"));
    return folders;
}

void addOnce(QStringList& list, const QString& folder) {
    // Cleaning makes "/usr/bin/" and "/usr/bin" the same entry; relative paths are dropped.
    const QString clean = QDir::cleanPath(folder);
    if (QDir::isAbsolutePath(clean) && !list.contains(clean)) list << clean;
}

} // namespace

QStringList nodeFolders(const QString& home, const QProcessEnvironment& environment) {
    const QDir at(home);
    QStringList candidates;
    QString prefix = environment.value(QStringLiteral("NPM_CONFIG_PREFIX"));
    // The environment variable wins; `.npmrc` is read only when it holds no absolute path.
    if (!QDir::isAbsolutePath(prefix)) prefix = npmrcPrefix(home);
    if (QDir::isAbsolutePath(prefix)) candidates << QDir(prefix).filePath(QStringLiteral("bin"));
    candidates << QDir(folderFrom(environment, QStringLiteral("VOLTA_HOME"), at.filePath(QStringLiteral(".volta"))))
                      .filePath(QStringLiteral("bin"));
    const QString data = folderFrom(environment, QStringLiteral("XDG_DATA_HOME"), at.filePath(QStringLiteral(".local/share")));
    // Both the fnm data folder and `~/.fnm` are checked.
    for (const QString& fnm : {folderFrom(environment, QStringLiteral("FNM_DIR"), QDir(data).filePath(QStringLiteral("fnm"))),
                               at.filePath(QStringLiteral(".fnm"))})
        candidates << QDir(fnm).filePath(QStringLiteral("aliases/default/bin"));
    candidates << QDir(folderFrom(environment, QStringLiteral("ASDF_DATA_DIR"), at.filePath(QStringLiteral(".asdf"))))
                      .filePath(QStringLiteral("shims"));
    candidates << nvmFolders(folderFrom(environment, QStringLiteral("NVM_DIR"), at.filePath(QStringLiteral(".nvm"))));
    QStringList folders;
    for (const QString& folder : candidates)
        if (isFolder(folder)) addOnce(folders, folder);
    return folders;
}

QStringList absoluteEntries(const QString& path) {
    QStringList folders;
    // PATH is split at colons; empty and relative entries are dropped.
    for (const QString& entry : path.split(QLatin1Char(':'), Qt::SkipEmptyParts)) addOnce(folders, entry);
    return folders;
}

QStringList folders(const QString& first, const QString& home, const QProcessEnvironment& environment) {
    QStringList path;
    addOnce(path, first);
    for (const QString& folder : absoluteEntries(environment.value(QStringLiteral("PATH")))) addOnce(path, folder);
    addOnce(path, home + QStringLiteral("/.local/bin"));
    addOnce(path, home + QStringLiteral("/.npm-global/bin"));
    for (const QString& folder : nodeFolders(home, environment)) addOnce(path, folder);
    // The fixed system folders come last, so folders found earlier take precedence.
    for (const char* folder : {"/home/linuxbrew/.linuxbrew/bin", "/snap/bin", "/usr/local/bin", "/usr/bin", "/bin"})
        addOnce(path, QString::fromLatin1(folder));
    return path;
}

} // namespace vantrel::ToolSearchPath
