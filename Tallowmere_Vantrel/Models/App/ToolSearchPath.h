#pragma once
// The folders a child process searches for programs. The user's own PATH
// comes first, so the Node.js and the agent tools their shell runs are the
// ones found; after it the folders where per-user installs and Node's version
// managers put programs (a desktop session often starts without them), then
// the system's folders. Only absolute folders are kept: an empty or relative
// entry names the current folder, which for the agent is the episode folder
// it writes to.

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace vantrel::ToolSearchPath {

// The bin folders of Node's version managers and of npm's configured prefix
// under `home` that exist on disk: npm's prefix (NPM_CONFIG_PREFIX, else
// ~/.npmrc's prefix), Volta, fnm's default, asdf's shims, and nvm's versions
// (its default alias first, then the newest).
QStringList nodeFolders(const QString& home, const QProcessEnvironment& environment);

// The whole search path: `first` (the application's own programs), the
// absolute entries of the environment's PATH, ~/.local/bin, ~/.npm-global/bin,
// the node folders, the Homebrew, snap and system folders; each folder once.
QStringList folders(const QString& first, const QString& home, const QProcessEnvironment& environment);

// The folders of a PATH value that may be searched: absolute ones only.
QStringList absoluteEntries(const QString& path);

} // namespace vantrel::ToolSearchPath
