#pragma once
// The scripted link run: a link through the application's own link importer
// (look-up, the size named by the extra argument or the first, download,
// merge, new episode), each change of the importer's state logged, then a
// report of the episode it made and the work folders left behind.

#include "Harness/EndToEndLog.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <optional>

namespace vantrel {

class AppModel;

class LinkRun : public QObject {
    Q_OBJECT
public:
    struct Options {
        QString link;
        QString output;                 // link.log goes here
        std::optional<QString> extra;   // the label of the size to pick
        QString supportFolder;          // holds the importer's Downloads
        int limitSeconds = 1800;        // the poll gives up after this
        int pollMilliseconds = 500;
    };
    LinkRun(AppModel& model, Options options, QObject* parent = nullptr);

    void start();
    const EndToEndLog& log() const { return log_; }

signals:
    // After "Finished" is logged; the application then ends.
    void finished();

private:
    void poll();
    void report();

    QPointer<AppModel> model_;
    Options options_;
    EndToEndLog log_;
    QElapsedTimer clock_;
    QTimer timer_;
    QString lastStatus_;
    bool picked_ = false;
};

} // namespace vantrel
