/*
 * Registers Inter font files with Qt's font database once per process and answers which family
 * names to use. std::call_once guards the registration, a counter records whether it ran, and the
 * first family found is kept for later calls. interFamily and interFont start the registration
 * themselves, so they work even when registerInterFont was not called first.
 */
#include "InterFont.h"

#include <QDir>
#include <QFontDatabase>
#include <QStringList>

#include <atomic>
#include <mutex>

namespace vantrel {
namespace {

std::once_flag registration;
std::atomic<int> registrationRuns{0};
// Written only inside the call_once body. Readers call registerInterFont first, and completing
// call_once orders this write before their reads.
QString registeredFamily;

constexpr const char* interFolders[] = {
    "/usr/share/fonts/opentype/inter",
    "/usr/share/fonts/truetype/inter",
    "/usr/local/share/fonts/inter",
};

void registerFiles() {
    ++registrationRuns;
    for (const char* folder : interFolders) {
        const QDir dir(QString::fromLatin1(folder));
        // Upright text weights only: the display cut and italics are not used.
        const QStringList files = dir.entryList({QStringLiteral("Inter-*.otf"), QStringLiteral("Inter-*.ttf")},
                                                QDir::Files, QDir::Name);
        for (const QString& file : files) {
            if (file.contains(QStringLiteral("Italic"))) continue;
            const int id = QFontDatabase::addApplicationFont(dir.filePath(file));
            // Files the font database rejects are skipped and do not stop the scan.
            if (id < 0) continue;
            const QStringList families = QFontDatabase::applicationFontFamilies(id);
            // The first family name wins; later files are still registered but do not change it.
            if (!families.isEmpty() && registeredFamily.isEmpty()) registeredFamily = families.first();
        }
        // Once a folder has produced a family, the remaining folders are not scanned.
        if (!registeredFamily.isEmpty()) return;
    }
    // Not installed as files we know: fontconfig may still know the family.
    if (QFontDatabase::families().contains(QStringLiteral("Inter"))) registeredFamily = QStringLiteral("Inter");
}

} // namespace

void registerInterFont() { std::call_once(registration, registerFiles); }

int interFontRegistrationRuns() { return registrationRuns.load(); }

QString interFamily() {
    registerInterFont();
    if (!registeredFamily.isEmpty()) return registeredFamily;
    // With no Inter available, the general system font's family is used.
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
}

QString monoFamily() { return QFontDatabase::systemFont(QFontDatabase::FixedFont).family(); }

int weightAxisValue(FontWeight weight) {
    switch (weight) {
    // The enum order is not the numeric order: ultraLight maps to 200, thin to 100.
    case FontWeight::ultraLight: return 200;
    case FontWeight::thin: return 100;
    case FontWeight::light: return 300;
    case FontWeight::medium: return 500;
    case FontWeight::semibold: return 600;
    case FontWeight::bold: return 700;
    case FontWeight::heavy: return 800;
    case FontWeight::black: return 900;
    // Reached by regular.
    default: return 400;
    }
}

QFont interFont(double size, FontWeight weight) {
    registerInterFont();
    QFont font(interFamily());
    // Rounds to whole pixels with 1 as the floor: 12.6 becomes 13 and 0.2 becomes 1.
    font.setPixelSize(qMax(1, qRound(size)));
    // QFont's weights are the same scale as the axis values (100…900).
    font.setWeight(QFont::Weight(weightAxisValue(weight)));
    return font;
}

} // namespace vantrel
