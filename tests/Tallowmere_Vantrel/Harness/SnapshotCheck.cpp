// Runs the built application's screenshot mode for one scene and checks the
// picture: written, the canvas size, and showing more than the empty
// background. Usage: snapshot-check <application> <scene> <png> [NAME=value ...]
// (the extra words go into the application's environment).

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

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 4) return fail(QStringLiteral("usage: snapshot-check <application> <scene> <png> [NAME=value ...]"));
    const QString program = arguments[1];
    const QString scene = arguments[2];
    const QString png = arguments[3];

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("VANTREL_WAIT"), QStringLiteral("15"));
    // Leaks of the application are the application tests' business, not this picture's.
    environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    QSize expected(1280, 800);
    for (qsizetype i = 4; i < arguments.size(); ++i) {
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
    std::printf("%s: %dx%d, %.1f%% drawn\n", qPrintable(scene), image.width(), image.height(), share * 100);
    return 0;
}
