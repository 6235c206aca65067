#pragma once
// Titles of new episodes: one from a video's file name, and a variant of a
// title that no library row has yet.

#include <QString>
#include <QStringList>

namespace vantrel::EpisodeTitles {

// Camera-style, hexadecimal, UUID and nearly letterless names give "New episode";
// other names become words with the first character upper-cased.
QString fromFileName(const QString& name);

// The title itself when it is not taken, else the first free "<title> 2", "<title> 3", ...
QString unique(const QString& title, const QStringList& taken);

} // namespace vantrel::EpisodeTitles
