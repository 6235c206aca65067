// Runs the built application's screenshot mode for one scene and checks the
// picture: written, the canvas size, showing more than the empty background,
// and of the screen the scene must show with its main content: every object
// name of a comma-separated list is one the window listed as shown (visible,
// not transparent, inside the window). Usage:
//   snapshot-check <application> <scene> <png> <shown name>[,<name>...] [NAME=value ...]
// (the extra words go into the application's environment), or
//   snapshot-check --differ <png> <png> [<png> <png> ...]
// to check that each pair of pictures shows visibly different screens, or
//   snapshot-check --unknown <application> <scene>
// to check that a scene the application doesn't know fails, naming the scenes.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>

#include <cstdio>

namespace {

int fail(const QString& text) {
    std::fprintf(stderr, "FAIL: %s\n", qPrintable(text));
    return 1;
}

// Share of pixels that differ visibly from the canvas colour #09090B.
double drawnShare(const QImage& image) {
    const QImage pixels = image.convertToFormat(QImage::Format_RGB32);
    qint64 drawn = 0;
    for (int y = 0; y < pixels.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        for (int x = 0; x < pixels.width(); ++x) {
            const QRgb p = line[x];
            if (qAbs(qRed(p) - 0x09) > 12 || qAbs(qGreen(p) - 0x09) > 12 || qAbs(qBlue(p) - 0x0B) > 12) ++drawn;
        }
    }
    return double(drawn) / (double(pixels.width()) * pixels.height());
}

// Share of pixels where two pictures of the same size differ visibly.
double differingShare(const QImage& first, const QImage& second) {
    const QImage a = first.convertToFormat(QImage::Format_RGB32);
    const QImage b = second.convertToFormat(QImage::Format_RGB32);
    qint64 differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* lineA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* lineB = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = lineA[x];
            const QRgb q = lineB[x];
            if (qAbs(qRed(p) - qRed(q)) > 12 || qAbs(qGreen(p) - qGreen(q)) > 12 || qAbs(qBlue(p) - qBlue(q)) > 12)
                ++differing;
        }
    }
    return double(differing) / (double(a.width()) * a.height());
}

// Each pair must be two pictures of one size that differ in more than a
// few pixels: two scenes that draw the same screen are a fault.
int checkPairsDiffer(const QStringList& pictures) {
    if (pictures.isEmpty() || pictures.size() % 2 != 0) return fail(QStringLiteral("--differ needs pairs of pictures"));
    int failures = 0;
    for (qsizetype i = 0; i < pictures.size(); i += 2) {
        const QImage first(pictures[i]);
        const QImage second(pictures[i + 1]);
        if (first.isNull() || second.isNull()) {
            failures += fail(QStringLiteral("no picture at ") + (first.isNull() ? pictures[i] : pictures[i + 1]));
            continue;
        }
        if (first.size() != second.size()) {
            failures += fail(pictures[i] + QStringLiteral(" and ") + pictures[i + 1] + QStringLiteral(" differ in size"));
            continue;
        }
        const double share = differingShare(first, second);
        if (share < 0.01) {
            failures += fail(QStringLiteral("%1 and %2 show the same screen (%3% differs)")
                                 .arg(pictures[i], pictures[i + 1])
                                 .arg(share * 100, 0, 'f', 2));
            continue;
        }
        std::printf("%s vs %s: %.1f%% differs\n", qPrintable(pictures[i]), qPrintable(pictures[i + 1]), share * 100);
    }
    return failures == 0 ? 0 : 1;
}

// A wrong scene name must fail with the list of scenes and write nothing,
// or a check that misnames its scene would pass on another screen.
int checkUnknownScene(const QString& program, const QString& scene) {
    const QString png = QDir::temp().filePath(QStringLiteral("snapshot-unknown-%1.png").arg(QCoreApplication::applicationPid()));
    QFile::remove(png);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    QProcess run;
    run.setProcessEnvironment(environment);
    run.start(program, {QStringLiteral("--snapshot"), scene, png});
    if (!run.waitForFinished(150'000)) {
        run.kill();
        run.waitForFinished();
        return fail(QStringLiteral("the application didn't end within 150 s"));
    }
    const QString errors = QString::fromUtf8(run.readAllStandardError());
    const bool written = QFile::exists(png);
    QFile::remove(png);
    if (run.exitStatus() != QProcess::NormalExit || run.exitCode() == 0)
        return fail(QStringLiteral("the unknown scene %1 ended with status 0").arg(scene));
    if (written) return fail(QStringLiteral("the unknown scene %1 wrote a picture").arg(scene));
    for (const char* known : {"library", "episode", "editor", "firstrun4"})
        if (!errors.contains(QLatin1String(known)))
            return fail(QStringLiteral("the error doesn't list the scene %1: %2").arg(QLatin1String(known), errors));
    std::printf("%s: refused, %s", qPrintable(scene), qPrintable(errors));
    return 0;
}

QStringList namesIn(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() > 1 && arguments[1] == QLatin1String("--differ")) return checkPairsDiffer(arguments.mid(2));
    if (arguments.size() == 4 && arguments[1] == QLatin1String("--unknown"))
        return checkUnknownScene(arguments[2], arguments[3]);
    if (arguments.size() < 5)
        return fail(QStringLiteral("usage: snapshot-check <application> <scene> <png> <shown name> [NAME=value ...]"));
    const QString program = arguments[1];
    const QString scene = arguments[2];
    const QString png = arguments[3];
    const QStringList shownNames = arguments[4].split(QLatin1Char(','), Qt::SkipEmptyParts);
    const QString namesFile = png + QStringLiteral(".names");

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("VANTREL_WAIT"), QStringLiteral("15"));
    // Leaks of the application are the application tests' business, not this picture's.
    environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    QSize expected(1280, 800);
    environment.insert(QStringLiteral("VANTREL_SNAPSHOT_NAMES"), namesFile);
    for (qsizetype i = 5; i < arguments.size(); ++i) {
        const qsizetype equals = arguments[i].indexOf(QLatin1Char('='));
        if (equals <= 0) return fail(QStringLiteral("not NAME=value: ") + arguments[i]);
        const QString name = arguments[i].left(equals);
        const QString value = arguments[i].mid(equals + 1);
        environment.insert(name, value);
        if (name == QLatin1String("VANTREL_SIZE")) {
            const QStringList sides = value.split(QLatin1Char('x'));
            if (sides.size() == 2) expected = QSize(sides[0].toInt(), sides[1].toInt());
        }
    }

    QDir().mkpath(QFileInfo(png).absolutePath());
    QFile::remove(png);
    QFile::remove(namesFile);
    QProcess run;
    run.setProcessEnvironment(environment);
    run.setProcessChannelMode(QProcess::ForwardedChannels);
    run.start(program, {QStringLiteral("--snapshot"), scene, png});
    if (!run.waitForStarted(30'000)) return fail(QStringLiteral("the application didn't start"));
    if (!run.waitForFinished(150'000)) {
        run.kill();
        run.waitForFinished();
        return fail(QStringLiteral("the application didn't end within 150 s"));
    }
    if (run.exitStatus() != QProcess::NormalExit || run.exitCode() != 0)
        return fail(QStringLiteral("the application ended with status %1").arg(run.exitCode()));

    const QImage image(png);
    if (image.isNull()) return fail(QStringLiteral("no picture at ") + png);
    if (image.size() != expected)
        return fail(QStringLiteral("picture is %1x%2, expected %3x%4")
                        .arg(image.width()).arg(image.height()).arg(expected.width()).arg(expected.height()));
    const double share = drawnShare(image);
    if (share < 0.005) return fail(QStringLiteral("picture is blank (%1% drawn)").arg(share * 100, 0, 'f', 2));
    const QStringList shown = namesIn(namesFile);
    for (const QString& shownName : shownNames)
        if (!shown.contains(shownName))
            return fail(QStringLiteral("the picture doesn't show %1; shown: %2").arg(shownName, shown.join(QLatin1Char(' '))));
    std::printf("%s: %s, %dx%d, %.1f%% drawn\n", qPrintable(scene), qPrintable(shownNames.join(QLatin1Char(','))),
                image.width(), image.height(), share * 100);
    return 0;
}
