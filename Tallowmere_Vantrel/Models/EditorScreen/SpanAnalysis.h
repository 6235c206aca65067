#pragma once
// Has the engine analyse the open clip's source spans that analysis.json
// does not cover yet, one run after another, each as an argument list (no
// shell). A failed run is passed over; when the last one ends, `done` lets
// the preview read the analysis again.

#include "Analysis/VisualAnalysis.h"
#include "Model/Clip.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace vantrel {

class EngineJob;

class SpanAnalysis final : public QObject {
    Q_OBJECT

public:
    // The spans of the clip (its story parts, or start…end) the analysis lacks,
    // in order; none without an analysis to extend.
    static std::vector<TimeSpan> missing(const Clip& clip, const VisualAnalysis* analysis);
    // analyse <folder> --start <s> --end <e>, numbers in their shortest exact form.
    static QStringList arguments(const QString& folder, const TimeSpan& span);

    // `program` is the engine unless given (tests).
    explicit SpanAnalysis(QString program = {}, QObject* parent = nullptr);
    ~SpanAnalysis() override;

    // Starts the runs; false when nothing is missing.
    bool start(const QString& folder, std::vector<TimeSpan> spans, std::function<void()> done);
    bool running() const { return running_; }
    void setProgram(QString program) { program_ = std::move(program); }

signals:
    void runningChanged();

private:
    void runNext();

    QString program_;
    QString folder_;
    std::vector<TimeSpan> spans_;
    std::function<void()> done_;
    QPointer<EngineJob> job_;
    bool running_ = false;
};

} // namespace vantrel
