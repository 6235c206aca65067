/*
 * Turns the downloader's error output into a message the user can act on. failureFromErrorOutput
 * takes the last line that starts with "ERROR:", with that prefix and the blanks around it
 * removed, or else the last non-empty line. messageFor lowercases that line and tests it against
 * known causes in a fixed order, where the first match wins and a general message covers the rest.
 * The chosen line becomes the failure's detail unless it is empty.
 */
#include "LinkImport/DownloaderFailure.h"

#include <QStringList>

#include <initializer_list>

namespace vantrel {

namespace {
// A plain substring test that respects case; callers pass lowered text with lowercase parts.
bool containsAny(const QString& text, std::initializer_list<const char*> parts) {
    for (const char* part : parts)
        if (text.contains(QLatin1String(part))) return true;
    return false;
}

// Order decides overlapping lines: "private video … unavailable" gets the signed-in message,
// because "private" is tested before "unavailable".
QString messageFor(const QString& lowered) {
    const QString signedIn = QStringLiteral(
        "This video needs you to be signed in, so it can't be fetched from a link. Download it from the site, then "
        "drop the file here.");
    if (lowered.contains(QLatin1String("unsupported url")))
        return QStringLiteral("Vantrel can't import from this site. Download the video there, then drop the file here.");
    if (lowered.contains(QLatin1String("not a bot")))
        return QStringLiteral("YouTube asked to confirm this isn't a bot. Try again in a few minutes, or download the "
                              "video from YouTube Studio and drop the file here.");
    if (containsAny(lowered, {"private", "sign in", "log in", "login", "members"})) return signedIn;
    // Both are plain substrings, so any line holding both "age" and "confirm" anywhere gets the
    // signed-in message.
    if (lowered.contains(QLatin1String("age")) && lowered.contains(QLatin1String("confirm"))) return signedIn;
    // Example: "http error 404: not found" gives the not-available message.
    if (containsAny(lowered, {"unavailable", "removed", "404", "does not exist"}))
        return QStringLiteral("This video isn't available. Check that the link opens in your browser.");
    if (containsAny(lowered, {"unable to download", "timed out", "network", "resolve", "connection"}))
        return QStringLiteral("Couldn't reach the site. Check your connection and the link, then try again.");
    if (lowered.contains(QLatin1String("no space")))
        return QStringLiteral("Your computer ran out of space while downloading. Free up some space and try again.");
    // The fallback for a line that matches no known cause, and for empty output.
    return QStringLiteral(
        "yt-dlp couldn't get this video. Try again, or download it from the site and drop the file here.");
}

// Blanks only: the line breaks were split away already.
QString trimmedBlanks(const QString& text) {
    qsizetype start = 0, end = text.size();
    while (start < end && text[start].isSpace()) ++start;
    while (end > start && text[end - 1].isSpace()) --end;
    return text.mid(start, end - start);
}
} // namespace

LinkFailure failureFromErrorOutput(const QString& errorOutput) {
    // Empty parts are dropped, so a trailing newline cannot make the last line empty.
    const QStringList lines = errorOutput.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QString text;
    bool found = false;
    // Searching from the end means the last ERROR line wins over earlier ones.
    for (auto line = lines.crbegin(); line != lines.crend(); ++line) {
        if (line->startsWith(QLatin1String("ERROR:"))) {
            // mid(6) removes the six characters of "ERROR:".
            text = trimmedBlanks(line->mid(6));
            found = true;
            break;
        }
    }
    // With no ERROR line, the last line is used untrimmed. With empty output the text stays empty,
    // which gives the general message and no detail.
    if (!found && !lines.isEmpty()) text = lines.last();
    return LinkFailure(messageFor(text.toLower()), text.isEmpty() ? std::nullopt : std::optional<QString>(text));
}

} // namespace vantrel
