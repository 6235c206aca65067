#pragma once
// The automation flags on the command line. Only the first occurrence of each
// flag counts; its values are the arguments that follow it.

#include <QString>
#include <QStringList>

#include <optional>

namespace vantrel {

struct LaunchOptions {
    struct EndToEnd {
        QString video;
        QString output;
        bool operator==(const EndToEnd&) const = default;
    };
    struct EndToEndLink {
        QString link;
        QString output;
        std::optional<QString> extra;
        bool operator==(const EndToEndLink&) const = default;
    };
    struct Snapshot {
        QString scene;
        QString png;
        bool operator==(const Snapshot&) const = default;
    };

    std::optional<EndToEnd> endToEnd;        // "--e2e <video> <outDir>"
    std::optional<EndToEndLink> endToEndLink; // "--e2e-link <url> <outDir> [<extra>]"
    bool snapshotFlag = false;                // "--snapshot" present at all
    std::optional<Snapshot> snapshot;         // ... and both of its values follow
    bool checkUpdates = false;                // "--check-updates" present
    QStringList files;                        // videos to import, as absolute paths

    static LaunchOptions parse(const QStringList& arguments);

    // Any flag in effect switches off the updater and the crash reporter.
    bool automationGiven() const { return endToEnd || endToEndLink || snapshotFlag || checkUpdates; }
    // Scripted runs show no window of their own until asked.
    bool accessory() const { return endToEnd || endToEndLink; }
    // The output folder that decides the end-to-end model, if any.
    std::optional<QString> endToEndOutput() const;
};

} // namespace vantrel
