#include "App/LaunchOptions.h"

#include <QDir>
#include <QUrl>

namespace vantrel {

LaunchOptions LaunchOptions::parse(const QStringList& arguments) {
    LaunchOptions options;
    // Values of the first occurrence of `flag`, or -1 when the flag is absent.
    auto firstIndex = [&](const char* flag) { return arguments.indexOf(QLatin1String(flag)); };
    auto following = [&](qsizetype index) { return arguments.size() - index - 1; };

    if (const auto i = firstIndex("--e2e"); i >= 0 && following(i) >= 2)
        options.endToEnd = EndToEnd{arguments[i + 1], arguments[i + 2]};

    if (const auto i = firstIndex("--e2e-link"); i >= 0 && following(i) >= 2) {
        EndToEndLink link{arguments[i + 1], arguments[i + 2], std::nullopt};
        if (following(i) >= 3) link.extra = arguments[i + 3];
        options.endToEndLink = link;
    }

    if (const auto i = firstIndex("--snapshot"); i >= 0) {
        options.snapshotFlag = true;
        if (following(i) >= 2) options.snapshot = Snapshot{arguments[i + 1], arguments[i + 2]};
    }

    options.checkUpdates = firstIndex("--check-updates") >= 0;

    // Videos handed over by the desktop ("Open with", a second launch): plain
    // paths or file addresses. Under an automation flag every argument is the
    // flags' own.
    if (!options.automationGiven())
        for (qsizetype i = 1; i < arguments.size(); ++i) {
            const QString& argument = arguments[i];
            if (argument.isEmpty() || argument.startsWith(QLatin1Char('-'))) continue;
            const QUrl url(argument);
            if (url.scheme() == QLatin1String("file"))
                options.files << url.toLocalFile();
            else if (url.scheme().isEmpty() || argument.startsWith(QLatin1Char('/')))
                options.files << QDir::cleanPath(QDir::current().absoluteFilePath(argument));
        }
    return options;
}

std::optional<QString> LaunchOptions::endToEndOutput() const {
    if (endToEnd) return endToEnd->output;
    if (endToEndLink) return endToEndLink->output;
    return std::nullopt;
}

} // namespace vantrel
