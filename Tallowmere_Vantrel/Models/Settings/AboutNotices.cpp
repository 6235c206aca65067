/*
 * Holds the fixed list of third-party libraries, models and fonts shown on the About sheet, builds
 * the sheet's version line and names the Licences folder. AboutModel turns the list into QML rows
 * in the order written here, and joins the folder name onto its own program folder. The file field
 * of each entry names a text that belongs in that folder. Nothing here touches the disk: the
 * folder path is only composed, and the caller checks whether it exists.
 */
#include "Settings/AboutNotices.h"

#include <QDir>

namespace vantrel::AboutNotices {

// The list is a function-local static, built once on the first call and shared by every later
// call. Callers get a reference to it, so nothing is rebuilt per call and the entries never change
// afterwards. Each braced entry fills the Notice fields in declaration order: shown name, what it
// is used for here, the licence's short name, the project address, and the licence text's file
// name. A new entry needs all five, and its place in this list is its place on the sheet.
const std::vector<Notice>& notices() {
    // Keep in step with the copies made into Licences by the application's CMakeLists.
    static const std::vector<Notice> list{
        {QStringLiteral("Qt 6"), QStringLiteral("The interface, networking and settings"),
         QStringLiteral("LGPL 3.0"), QStringLiteral("https://www.qt.io/licensing/open-source-lgpl-obligations"),
         QStringLiteral("Qt.txt")},
        {QStringLiteral("FFmpeg"), QStringLiteral("Reading, decoding and encoding video and audio"),
         QStringLiteral("GPL 2.0 or later (this build)"), QStringLiteral("https://ffmpeg.org/legal.html"),
         QStringLiteral("FFmpeg.txt")},
        {QStringLiteral("OpenCV"), QStringLiteral("Face and person detection and tracking"),
         QStringLiteral("Apache License 2.0"), QStringLiteral("https://opencv.org/license/"),
         QStringLiteral("OpenCV.txt")},
        {QStringLiteral("dlib"), QStringLiteral("Face landmarks that tell who is speaking"),
         QStringLiteral("Boost Software License 1.0"), QStringLiteral("http://dlib.net/license.html"),
         QStringLiteral("dlib.txt")},
        {QStringLiteral("dlib 68-point face landmark model"),
         QStringLiteral("The landmark model dlib runs, trained by dlib's author on the iBUG 300-W faces"),
         QStringLiteral("See the model's terms"), QStringLiteral("https://github.com/davisking/dlib-models"),
         QStringLiteral("dlib-landmark-model.txt")},
        {QStringLiteral("PocketSphinx"), QStringLiteral("On-device transcription"),
         QStringLiteral("BSD 2-Clause"), QStringLiteral("https://github.com/cmusphinx/pocketsphinx"),
         QStringLiteral("PocketSphinx.txt")},
        {QStringLiteral("CMU Sphinx US English model"), QStringLiteral("The speech model PocketSphinx runs"),
         QStringLiteral("BSD 2-Clause"), QStringLiteral("https://cmusphinx.github.io/wiki/download/"),
         QStringLiteral("PocketSphinx-en-us.txt")},
        {QStringLiteral("Pango"), QStringLiteral("Laying out captions, hooks and titles"),
         QStringLiteral("LGPL 2.1 or later"), QStringLiteral("https://pango.gnome.org"), QStringLiteral("Pango.txt")},
        {QStringLiteral("Cairo"), QStringLiteral("Drawing captions, hooks and titles"),
         QStringLiteral("LGPL 2.1 or MPL 1.1"), QStringLiteral("https://www.cairographics.org"),
         QStringLiteral("Cairo.txt")},
        {QStringLiteral("ICU"), QStringLiteral("Text rules: characters, case and word breaks"),
         QStringLiteral("Unicode License"), QStringLiteral("https://icu.unicode.org"), QStringLiteral("ICU.txt")},
        {QStringLiteral("JSON for Modern C++"), QStringLiteral("Reading and writing the episode documents"),
         QStringLiteral("MIT License"), QStringLiteral("https://github.com/nlohmann/json"),
         QStringLiteral("nlohmann-json.txt")},
        {QStringLiteral("QtKeychain"), QStringLiteral("Keeping API keys in the desktop's secret store"),
         QStringLiteral("BSD 2-Clause"), QStringLiteral("https://github.com/frankosterfeld/qtkeychain"),
         QStringLiteral("QtKeychain.txt")},
        {QStringLiteral("libvterm"), QStringLiteral("The terminal shown for sign-in"), QStringLiteral("MIT License"),
         QStringLiteral("https://www.leonerd.org.uk/code/libvterm/"), QStringLiteral("libvterm.txt")},
        {QStringLiteral("libarchive"), QStringLiteral("Unpacking the link downloader's runtime"),
         QStringLiteral("BSD 2-Clause"), QStringLiteral("https://www.libarchive.org"),
         QStringLiteral("libarchive.txt")},
        {QStringLiteral("OpenSSL"), QStringLiteral("Checking the downloaded tools' checksums"),
         QStringLiteral("Apache License 2.0"), QStringLiteral("https://www.openssl.org/source/license.html"),
         QStringLiteral("OpenSSL.txt")},
        {QStringLiteral("Poppler"), QStringLiteral("Reading brand logos from PDF files"),
         QStringLiteral("GPL 2.0 or 3.0"), QStringLiteral("https://poppler.freedesktop.org"),
         QStringLiteral("Poppler.txt")},
        {QStringLiteral("libheif"), QStringLiteral("Reading brand images in HEIC"), QStringLiteral("LGPL 3.0 or later"),
         QStringLiteral("https://github.com/strukturag/libheif"), QStringLiteral("libheif.txt")},
        {QStringLiteral("PulseAudio client library"), QStringLiteral("Playing the preview's sound"),
         QStringLiteral("LGPL 2.1 or later"), QStringLiteral("https://www.freedesktop.org/wiki/Software/PulseAudio/"),
         QStringLiteral("PulseAudio.txt")},
        {QStringLiteral("libjpeg-turbo"),
         QStringLiteral("Reading and writing JPEG stills; based in part on the work of the Independent JPEG Group"),
         QStringLiteral("IJG License and BSD 3-Clause"), QStringLiteral("https://libjpeg-turbo.org"),
         QStringLiteral("libjpeg-turbo.txt")},
        {QStringLiteral("libpng"), QStringLiteral("Reading and writing PNG pictures"),
         QStringLiteral("PNG Reference Library License"), QStringLiteral("http://www.libpng.org/pub/png/libpng.html"),
         QStringLiteral("libpng.txt")},
        {QStringLiteral("Inter"), QStringLiteral("The application's and the captions' typeface"),
         QStringLiteral("SIL Open Font License 1.1"), QStringLiteral("https://rsms.me/inter/"),
         QStringLiteral("Inter.txt")},
        {QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Monospaced text in captions and contact sheets"),
         QStringLiteral("Bitstream Vera License"), QStringLiteral("https://dejavu-fonts.github.io"),
         QStringLiteral("DejaVu.txt")},
        {QStringLiteral("Noto Color Emoji"), QStringLiteral("Emoji in captions and hooks"),
         QStringLiteral("SIL Open Font License 1.1"), QStringLiteral("https://github.com/googlefonts/noto-emoji"),
         QStringLiteral("NotoColorEmoji.txt")},
    };
    // The reference stays valid for the rest of the program, because the static outlives every
    // caller.
    return list;
}

// An empty application version is replaced by the fixed fallback, and any other version is used as
// given. The prefix, the separator and the closing phrase stay the same in both cases.
QString versionLine(const QString& version) {
    return QStringLiteral("Version ") + (version.isEmpty() ? QStringLiteral("0.1.0") : version) +
           QStringLiteral(" \u00B7 Runs on your own Claude Code or Codex plan");
}

// Only composes the path by joining the folder name onto the program folder. Whether the folder is
// really there is checked by AboutModel::hasLicences.
QString licencesFolder(const QString& programFolder) { return QDir(programFolder).filePath(QStringLiteral("Licences")); }

} // namespace vantrel::AboutNotices
