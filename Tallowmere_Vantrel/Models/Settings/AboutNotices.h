#pragma once
// What the About sheet shows: the version line and the open-source parts,
// models and fonts this build ships or loads, each with its licence's short
// name, an address, and the file of its licence text in the Licences folder
// installed beside the programs.

#include <QString>

#include <vector>

namespace vantrel::AboutNotices {

struct Notice {
    QString id;      // shown name; unique
    QString what;    // what it does here
    QString licence; // short name, shown as a chip
    QString url;     // project page, model card or licence page
    QString file;    // the licence text's file name in the Licences folder
};

const std::vector<Notice>& notices();

// "Version <version> · Runs on your own Claude Code or Codex plan"; "0.1.0"
// stands in for an empty version.
QString versionLine(const QString& version);

// The Licences folder beside the programs in `programFolder`.
QString licencesFolder(const QString& programFolder);

} // namespace vantrel::AboutNotices
