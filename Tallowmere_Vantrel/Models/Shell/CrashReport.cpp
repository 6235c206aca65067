/*
 * Turns crash data into a JSON report object. A diagnostic carries a call-stack tree in JSON:
 * callStacks, each with callStackRootFrames, whose frames hold binaryName,
 * offsetIntoBinaryTextSegment and nested subFrames. frames() flattens the attributed thread's tree
 * into "binary + offset" lines, and make() builds the report from them and the environment.
 * fromCapturedFile() parses the text file written by CrashCapture, maps each raw address through
 * the saved memory map, and rebuilds the same tree shape, so make() handles it too.
 * currentEnvironment() gathers the app version, OS and processor for the report.
 */
#include "Shell/CrashReport.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSysInfo>

#include <vector>

namespace vantrel::CrashReport {
namespace {

// The most frames listed in a report; the signature uses only the first three.
constexpr int maxFrames = 40;

// The walk is pre-order: a frame's own line comes before its sub-frames. The app's own executable
// is shown as "Vantrel" whatever its file is called. A frame without a string binaryName adds no
// line, but its sub-frames are still walked, and a missing offset reads as 0.
void walk(const QJsonObject& frame, const QString& ownExecutable, QStringList& out) {
    const QJsonValue binary = frame.value(QStringLiteral("binaryName"));
    if (binary.isString()) {
        QString name = binary.toString();
        if (name == ownExecutable) name = QStringLiteral("Vantrel");
        const qint64 offset = frame.value(QStringLiteral("offsetIntoBinaryTextSegment")).toInteger(0);
        out << name + QStringLiteral(" + ") + QString::number(offset);
    }
    const QJsonValue below = frame.value(QStringLiteral("subFrames"));
    if (below.isArray())
        for (const QJsonValue& sub : below.toArray())
            if (sub.isObject()) walk(sub.toObject(), ownExecutable, out);
}

// One file-backed line of /proc/self/maps: the address range, the file offset it maps from, and
// the file's base name.
struct Mapping {
    quint64 start = 0;
    quint64 end = 0;
    quint64 fileOffset = 0;
    QString binary;
};

std::vector<Mapping> parseMaps(const QList<QByteArray>& lines) {
    std::vector<Mapping> maps;
    for (const QByteArray& line : lines) {
        // start-end perms offset dev inode [path]
        const QList<QByteArray> fields = line.simplified().split(' ');
        // Skips anonymous and pseudo mappings such as [heap] or [stack], whose sixth field isn't
        // an absolute path.
        if (fields.size() < 6 || !fields[5].startsWith('/')) continue;
        const QList<QByteArray> range = fields[0].split('-');
        if (range.size() != 2) continue;
        bool ok1 = false, ok2 = false, ok3 = false;
        Mapping mapping{range[0].toULongLong(&ok1, 16), range[1].toULongLong(&ok2, 16),
                        fields[2].toULongLong(&ok3, 16),
                        QFileInfo(QString::fromLocal8Bit(line.mid(line.indexOf('/')).trimmed())).fileName()};
        // A line with an unparseable number is dropped.
        if (ok1 && ok2 && ok3) maps.push_back(mapping);
    }
    return maps;
}

} // namespace

QStringList frames(const QByteArray& callStackTree, const QString& ownExecutable) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(callStackTree, &error);
    // Any malformed level gives an empty list: bad JSON, a missing array, a non-object stack, or
    // no stacks at all.
    if (error.error != QJsonParseError::NoError || !document.isObject()) return {};
    const QJsonValue stacksValue = document.object().value(QStringLiteral("callStacks"));
    if (!stacksValue.isArray()) return {};
    std::vector<QJsonObject> stacks;
    for (const QJsonValue& stack : stacksValue.toArray()) {
        if (!stack.isObject()) return {};
        stacks.push_back(stack.toObject());
    }
    if (stacks.empty()) return {};
    // The first stack marked threadAttributed true is chosen, else the first stack.
    const QJsonObject* chosen = &stacks.front();
    for (const QJsonObject& stack : stacks)
        if (stack.value(QStringLiteral("threadAttributed")) == QJsonValue(true)) {
            chosen = &stack;
            break;
        }
    QStringList out;
    const QJsonValue roots = chosen->value(QStringLiteral("callStackRootFrames"));
    if (roots.isArray())
        for (const QJsonValue& root : roots.toArray())
            if (root.isObject()) walk(root.toObject(), ownExecutable, out);
    return out;
}

std::optional<QJsonObject> make(const CrashDiagnostic& diagnostic, const CrashEnvironment& environment) {
    const QStringList all = frames(diagnostic.callStackTree, environment.ownExecutable);
    // With no frames there is no report.
    if (all.isEmpty()) return std::nullopt;

    QString title = all.front();
    // The title is the first frame in the app's own binary, either the renamed "Vantrel" or a name
    // starting with "vantrel", and otherwise the first frame.
    for (const QString& frame : all)
        if (frame.startsWith(QLatin1String("Vantrel")) || frame.startsWith(QLatin1String("vantrel"))) {
            title = frame;
            break;
        }
    QStringList exception;
    if (diagnostic.exceptionType) exception << QStringLiteral("type ") + QString::number(*diagnostic.exceptionType);
    if (diagnostic.signal) exception << QStringLiteral("signal ") + QString::number(*diagnostic.signal);

    // An empty app version is reported as "0", and a build version from the diagnostic is added in
    // parentheses.
    QString version = environment.appVersion.isEmpty() ? QStringLiteral("0") : environment.appVersion;
    if (!diagnostic.buildVersion.isEmpty()) version += QStringLiteral(" (") + diagnostic.buildVersion + QLatin1Char(')');

    // The signature joins the first three frames with " < ": frames A, B, C, D give "A < B < C".
    return QJsonObject{
        {QStringLiteral("app_version"), version},
        {QStringLiteral("os_version"), environment.osVersion},
        {QStringLiteral("chip"), environment.chip},
        {QStringLiteral("title"), title},
        {QStringLiteral("exception"), exception.join(QStringLiteral(", "))},
        {QStringLiteral("signature"), all.mid(0, 3).join(QStringLiteral(" < "))},
        {QStringLiteral("frames"), QJsonArray::fromStringList(all.mid(0, maxFrames))},
    };
}

std::optional<CrashDiagnostic> fromCapturedFile(const QByteArray& content) {
    const QList<QByteArray> lines = content.split('\n');
    // Only text whose first line starts with the "vantrel-crash " header is accepted.
    if (lines.isEmpty() || !lines.front().startsWith("vantrel-crash ")) return std::nullopt;
    CrashDiagnostic diagnostic;
    std::vector<quint64> addresses;
    qsizetype mapsAt = -1;
    // Lines before "maps" may come in any order; unknown or unparseable ones are skipped.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray& line = lines[i];
        if (line.startsWith("signal ")) {
            bool ok = false;
            const int number = line.mid(7).trimmed().toInt(&ok);
            if (ok) diagnostic.signal = number;
        } else if (line.startsWith("build ")) {
            diagnostic.buildVersion = QString::fromUtf8(line.mid(6).trimmed());
        } else if (line.startsWith("frame ")) {
            bool ok = false;
            // Base 0 lets toULongLong read the 0x prefix the handler writes.
            const quint64 address = line.mid(6).trimmed().toULongLong(&ok, 0);
            if (ok) addresses.push_back(address);
        } else if (line == "maps") {
            mapsAt = i + 1;
            break;
        }
    }
    const std::vector<Mapping> maps = mapsAt >= 0 ? parseMaps(lines.mid(mapsAt)) : std::vector<Mapping>{};

    QJsonArray roots;
    // Each address becomes one flat root frame, in order. An address outside every mapping stays
    // an empty object, which walk() skips. For example, 0x7f0010 in a mapping 0x7f0000-0x7f8000 at
    // file offset 0x2000 gives offset 0x2010, that is 8208.
    for (const quint64 address : addresses) {
        QJsonObject frame;
        for (const Mapping& mapping : maps)
            if (address >= mapping.start && address < mapping.end) {
                frame.insert(QStringLiteral("binaryName"), mapping.binary);
                frame.insert(QStringLiteral("offsetIntoBinaryTextSegment"),
                             static_cast<qint64>(address - mapping.start + mapping.fileOffset));
                break;
            }
        roots.append(frame);
    }
    // Marked threadAttributed, so frames() picks this single stack.
    const QJsonObject stack{{QStringLiteral("threadAttributed"), true},
                            {QStringLiteral("callStackRootFrames"), roots}};
    diagnostic.callStackTree =
        QJsonDocument(QJsonObject{{QStringLiteral("callStacks"), QJsonArray{stack}}}).toJson(QJsonDocument::Compact);
    return diagnostic;
}

QString processorName() {
    // Computed once per process from the first "model name" line of /proc/cpuinfo; without one, it
    // falls back to the CPU architecture name.
    static const QString name = [] {
        QFile cpuinfo(QStringLiteral("/proc/cpuinfo"));
        if (cpuinfo.open(QIODevice::ReadOnly))
            for (const QByteArray& line : cpuinfo.readAll().split('\n'))
                if (line.startsWith("model name")) {
                    const qsizetype colon = line.indexOf(':');
                    if (colon >= 0) return QString::fromUtf8(line.mid(colon + 1).trimmed());
                }
        return QSysInfo::currentCpuArchitecture();
    }();
    return name;
}

CrashEnvironment currentEnvironment() {
    // The OS text reads "product (kernel type version)". The last value is the executable's file
    // name, which walk() uses to recognise the app's own frames.
    return {QCoreApplication::applicationVersion(),
            QSysInfo::prettyProductName() + QStringLiteral(" (") + QSysInfo::kernelType() + QLatin1Char(' ') +
                QSysInfo::kernelVersion() + QLatin1Char(')'),
            processorName(), QFileInfo(QCoreApplication::applicationFilePath()).fileName()};
}

} // namespace vantrel::CrashReport
