#pragma once
// The edits of the scripted run's editor checks, on the open editor of one
// clip, made while the clip plays (started from the play button): two
// stored edits (the captions moved, a text overlay added), a word cut by a
// click in the transcript, then a live drag of the captions let go without
// saving, a hand-set framing from the clip's start and following the subject
// in it. It acts through the editor's own operations and controls and writes
// what it sees to the run's log; the follow is given up after a limit, as
// every other wait of the run.

#include "Harness/EditorCheckRules.h"
#include "Harness/EndToEndLog.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>

#include <functional>

namespace vantrel {

class ClipEditorStack;
class ClipSession;

class EditorChecks final : public QObject {
    Q_OBJECT
public:
    using Shoot = std::function<void(const QString&)>;
    // The clip editor on show, none when no clip is open.
    using OpenEditor = std::function<ClipEditorStack*()>;
    struct Options {
        double timeScale = 1; // shortens the fixed waits in tests
        double followLimitSeconds = EditorCheckRules::followLimitSeconds;
    };

    EditorChecks(OpenEditor openEditor, EndToEndLog log, Shoot shoot, Options options, QObject* parent = nullptr);

    // Runs the edits on the open editor of `clipID`. `done` comes once, after
    // the clip's screenshot, or after the line that says the editor closed.
    void run(const QString& clipID, std::function<void()> done);

private:
    // The open editor while it still shows the clip; else logs that it closed and ends.
    ClipEditorStack* editor();
    void after(double seconds, void (EditorChecks::*step)());
    QString captionsHeight(const ClipEditorStack& editor) const;
    bool isPlaying(const ClipEditorStack& editor) const;

    void playFromStart();
    void pressPlay();
    void storedEdits();
    void editTranscript();
    void cutWord();
    void afterEdits();
    void editsLanded();
    void dragStart();
    void dragLetGo();
    void reframe();
    void openFraming();
    void follow();
    void followPoll();
    void reframed();
    void end();

    OpenEditor openEditor_;
    EndToEndLog log_;
    Shoot shoot_;
    Options options_;
    QString clipID_;
    std::function<void()> done_;
    bool playClicked_ = false;
    QString before_;
    QString during_;
    QElapsedTimer following_;
    QElapsedTimer landing_;
    double landedAt_ = 0;
    // The preview's new build after the edits is waited for this long at most.
    static constexpr double landLimitSeconds = 5;
};

} // namespace vantrel
