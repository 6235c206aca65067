/*
 * Declares the QML element that stands between the editor's session objects and the timeline view.
 * QML sets stack, line and width, and reads back geometry, readouts, trim and hook state, and nine
 * block lists. Nearly every read-only property is a view of the cached layout_ and shares the one
 * laidOut signal, so QML re-reads them all together after each layout. Gestures arrive as
 * Q_INVOKABLE calls carrying x positions or drag deltas, row indexes and item ids taken from the
 * blocks QML was given. Edge and text drags run as repeated drag calls, then one end call or
 * cancelDrag, and the model holds trim_ or moving_ for as long as they last.
 */
#pragma once
// The clip timeline's view-model: reads the open clip's session, preview and
// episode, lays the timeline out (geometry and every row's blocks) and turns
// clicks, drags and toolbar presses into session operations. Its own state is
// the zoom, an edge drag in progress and a text overlay drag in progress.

#include "TimelineBlockList.h"
#include "TimelineLayout.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace vantrel {

// Only named here: the class uses them through pointers, so their full definitions are not needed
// for this header.
class ClipEditorStack;
class LivePlayer;
class LinePlayback;

// QML can write stack, line and width. Zoom and everything that is laid out are read-only, and the
// block lists are fixed objects whose rows change in place.
class ClipTimelineModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* stack READ stackObject WRITE setStackObject NOTIFY stackChanged)
    // The editor's intro + clip + outro playback; without it the line is the clip alone.
    Q_PROPERTY(QObject* line READ lineObject WRITE setLineObject NOTIFY lineChanged)
    Q_PROPERTY(double width READ width WRITE setWidth NOTIFY widthChanged)
    Q_PROPERTY(double zoom READ zoom NOTIFY zoomChanged)

    Q_PROPERTY(double pps READ pps NOTIFY laidOut)
    Q_PROPERTY(double outputDuration READ outputDuration NOTIFY laidOut)
    Q_PROPERTY(double introWidth READ introWidth NOTIFY laidOut)
    Q_PROPERTY(double clipX READ clipX NOTIFY laidOut)
    Q_PROPERTY(double clipWidth READ clipWidth NOTIFY laidOut)
    Q_PROPERTY(double outroX READ outroX NOTIFY laidOut)
    Q_PROPERTY(double outroWidth READ outroWidth NOTIFY laidOut)
    Q_PROPERTY(double leftInset READ leftInset NOTIFY laidOut)
    Q_PROPERTY(double rightInset READ rightInset NOTIFY laidOut)
    Q_PROPERTY(double contentWidth READ contentWidth NOTIFY laidOut)
    Q_PROPERTY(double playheadX READ playheadX NOTIFY laidOut)
    Q_PROPERTY(double introLength READ introLength NOTIFY laidOut)
    Q_PROPERTY(double outroLength READ outroLength NOTIFY laidOut)
    Q_PROPERTY(QString introBadge READ introBadge NOTIFY laidOut)
    Q_PROPERTY(QString introHelp READ introHelp NOTIFY laidOut)
    Q_PROPERTY(QString outroBadge READ outroBadge NOTIFY laidOut)
    Q_PROPERTY(QString outroHelp READ outroHelp NOTIFY laidOut)
    Q_PROPERTY(QUrl sourceUrl READ sourceUrl NOTIFY laidOut)

    Q_PROPERTY(bool playing READ playing NOTIFY laidOut)
    Q_PROPERTY(QString timeReadout READ timeReadout NOTIFY laidOut)
    Q_PROPERTY(QString totalReadout READ totalReadout NOTIFY laidOut)

    Q_PROPERTY(bool trimming READ trimming NOTIFY laidOut)
    Q_PROPERTY(QString trimReadout READ trimReadoutText NOTIFY laidOut)
    Q_PROPERTY(double trimPreviewX READ trimPreviewX NOTIFY laidOut)
    Q_PROPERTY(double trimPreviewWidth READ trimPreviewWidth NOTIFY laidOut)
    Q_PROPERTY(bool trimLengthens READ trimLengthens NOTIFY laidOut)
    Q_PROPERTY(double startHandleX READ startHandleX NOTIFY laidOut)
    Q_PROPERTY(double endHandleX READ endHandleX NOTIFY laidOut)

    Q_PROPERTY(bool captionsOff READ captionsOff NOTIFY laidOut)
    Q_PROPERTY(bool hookShown READ hookShown NOTIFY laidOut)
    Q_PROPERTY(double hookWidth READ hookWidth NOTIFY laidOut)
    Q_PROPERTY(bool hookSelected READ hookSelected NOTIFY laidOut)
    Q_PROPERTY(bool hookShowsContent READ hookShowsContent NOTIFY laidOut)
    Q_PROPERTY(QString hookHelp READ hookHelp NOTIFY laidOut)

    Q_PROPERTY(vantrel::TimelineBlockList* filmstrip READ filmstrip CONSTANT)
    Q_PROPERTY(vantrel::TimelineBlockList* outlines READ outlines CONSTANT)
    Q_PROPERTY(vantrel::TimelineBlockList* cutTicks READ cutTicks CONSTANT)
    Q_PROPERTY(vantrel::TimelineBlockList* restores READ restores CONSTANT)
    Q_PROPERTY(vantrel::TimelineBlockList* stories READ stories CONSTANT)
    Q_PROPERTY(vantrel::TimelineBlockList* broll READ broll CONSTANT)
    Q_PROPERTY(vantrel::TimelineBlockList* layoutPieces READ layoutPieces CONSTANT)
    Q_PROPERTY(vantrel::TimelineBlockList* captions READ captions CONSTANT)
    Q_PROPERTY(vantrel::TimelineBlockList* texts READ texts CONSTANT)

public:
    explicit ClipTimelineModel(QObject* parent = nullptr);
    ~ClipTimelineModel() override;

    // The QObject-typed getter and setter serve the QML property, and setStack takes the typed
    // object for C++ callers.
    QObject* stackObject() const;
    void setStackObject(QObject* stack);
    void setStack(ClipEditorStack* stack);
    // The same pairing for the intro + clip + outro playback.
    QObject* lineObject() const;
    void setLineObject(QObject* line);
    void setLine(LinePlayback* line);
    double width() const { return width_; }
    void setWidth(double width);
    // There is no setter, so QML can read zoom but cannot write it.
    double zoom() const { return zoom_; }

    // A reference to the cached layout: it holds the last layout made, not one computed on this
    // call.
    const TimelineLayout& layout() const { return layout_; }
    // Lays out at once (a change otherwise lays out once the current event is done).
    Q_INVOKABLE void refresh();

    // These readers copy from the cached layout and all notify laidOut. Their values change
    // together, and only when a new layout runs.
    double pps() const { return layout_.geometry.pps; }
    double outputDuration() const { return layout_.outputDuration; }
    double introWidth() const { return layout_.geometry.introWidth; }
    double clipX() const { return layout_.geometry.clipX; }
    double clipWidth() const { return layout_.geometry.clipWidth; }
    double outroX() const { return layout_.geometry.outroX; }
    double outroWidth() const { return layout_.geometry.outroWidth; }
    double leftInset() const { return layout_.geometry.leftInset; }
    double rightInset() const { return layout_.geometry.rightInset; }
    double contentWidth() const { return layout_.geometry.contentWidth; }
    double playheadX() const { return layout_.playheadX; }
    double introLength() const;
    double outroLength() const;
    // Built on each read from the current length; 3 seconds gives "Intro · 3.0 s". They still
    // notify only through laidOut.
    QString introBadge() const { return bumperBadge(QStringLiteral("Intro"), introLength()); }
    QString introHelp() const { return bumperHelp(QStringLiteral("Intro"), introLength()); }
    QString outroBadge() const { return bumperBadge(QStringLiteral("Outro"), outroLength()); }
    QString outroHelp() const { return bumperHelp(QStringLiteral("Outro"), outroLength()); }
    // Stored apart from the layout but announced by the same laidOut signal.
    QUrl sourceUrl() const { return sourceUrl_; }

    bool playing() const;
    QString timeReadout() const;
    QString totalReadout() const;

    // True while an edge drag holds a TrimDelta; the trim readout and preview follow it.
    bool trimming() const { return trim_.has_value(); }
    const std::optional<TrimDelta>& trim() const { return trim_; }
    QString trimReadoutText() const;
    // When no trim preview is laid out, these give 0, 0 and false.
    double trimPreviewX() const { return layout_.trimPreview ? layout_.trimPreview->x : 0; }
    double trimPreviewWidth() const { return layout_.trimPreview ? layout_.trimPreview->width : 0; }
    bool trimLengthens() const { return layout_.trimPreview && layout_.trimPreview->lengthens; }
    double startHandleX() const { return layout_.startHandleX; }
    double endHandleX() const { return layout_.endHandleX; }

    bool captionsOff() const { return layout_.captionsOff; }
    // When the layout has no hook, hookShown is false and the other hook readers fall back to 0,
    // false or an empty string.
    bool hookShown() const { return layout_.hook.has_value(); }
    double hookWidth() const { return layout_.hook ? layout_.hook->width : 0; }
    bool hookSelected() const { return layout_.hook && layout_.hook->selected; }
    bool hookShowsContent() const { return layout_.hook && layout_.hook->showsContent; }
    QString hookHelp() const { return layout_.hook ? layout_.hook->help : QString(); }

    // Each list sits in a fixed slot of lists_. The properties are CONSTANT, so QML binds to the
    // same objects for the model's whole life and sees only their rows change.
    TimelineBlockList* filmstrip() const { return lists_[0]; }
    TimelineBlockList* outlines() const { return lists_[1]; }
    TimelineBlockList* cutTicks() const { return lists_[2]; }
    TimelineBlockList* restores() const { return lists_[3]; }
    TimelineBlockList* stories() const { return lists_[4]; }
    TimelineBlockList* broll() const { return lists_[5]; }
    TimelineBlockList* layoutPieces() const { return lists_[6]; }
    TimelineBlockList* captions() const { return lists_[7]; }
    TimelineBlockList* texts() const { return lists_[8]; }

    // Toolbar.
    Q_INVOKABLE void goToStart();
    Q_INVOKABLE void goToEnd();
    Q_INVOKABLE void togglePlay();
    Q_INVOKABLE void split();
    Q_INVOKABLE void deleteSelection();
    Q_INVOKABLE void addText();
    Q_INVOKABLE void undo();
    Q_INVOKABLE void redo();
    Q_INVOKABLE void zoomIn();
    Q_INVOKABLE void zoomOut();
    // One second earlier or later, not snapped ("start" or "end").
    Q_INVOKABLE void nudge(const QString& edge, bool later);

    // The time line.
    Q_INVOKABLE void pressRuler(double x);
    Q_INVOKABLE void dragPlayhead(double x);
    Q_INVOKABLE void clickIntro(double x);
    Q_INVOKABLE void clickOutro(double x);

    // Edge handles: dx points from where the drag began.
    Q_INVOKABLE void dragEdge(const QString& edge, double dx);
    // Called once after the dragEdge calls for the same edge; when the system takes the drag away,
    // cancelDrag is called instead.
    Q_INVOKABLE void endEdgeDrag(const QString& edge, double dx);

    // Blocks.
    Q_INVOKABLE void clickPart(int index, double clickX);
    // anchor is the value a cut tick block carries, and it names the cut rather than its row.
    Q_INVOKABLE void keepCut(double anchor);
    Q_INVOKABLE void restorePart(int index);
    // B-roll and text overlays are named by id and other blocks by index, matching the id and
    // index fields of TimelineBlock.
    Q_INVOKABLE void clickBRoll(const QString& id);
    Q_INVOKABLE void clickLayout(int index);
    Q_INVOKABLE void clickCaption(int index);
    Q_INVOKABLE void clickHook();
    Q_INVOKABLE void clickText(const QString& id);
    // A text overlay's drag ("move", "start", "end") under way and at its end.
    Q_INVOKABLE void dragText(const QString& id, const QString& mode, double dx);
    Q_INVOKABLE void endTextDrag(const QString& id, const QString& mode, double dx);
    // A drag taken away by the system: nothing is committed.
    Q_INVOKABLE void cancelDrag();

signals:
    void stackChanged();
    void lineChanged();
    void widthChanged();
    void zoomChanged();
    // One signal for the whole layout: geometry, readouts, trim, hook and playing state are all
    // re-read on it.
    void laidOut();

private:
    void changed();
    void watchPlayer();
    LivePlayer* player() const;
    void seek(double output);
    void pauseIfPlaying();
    void apply(const BlockClick& click);
    void requestTrim(const TrimRequest& request);
    // An item is found by index or by id, depending on its kind. The result is optional, so it can
    // come back with no span.
    std::optional<TimeSpan> outputSpanOfItem(const TrackItem item, int index, const QString& id) const;

    // Held as QPointer: if the stack or line object is destroyed elsewhere, these read as null
    // instead of dangling.
    QPointer<ClipEditorStack> stack_;
    QPointer<LinePlayback> line_;
    // Stored so the link to the current player can later be disconnected by this handle.
    QMetaObject::Connection playerConnection_;
    // Set from QML; it stays 0 until the view reports its width.
    double width_ = 0;
    double zoom_ = 1;
    // Holds a value only during an edge drag; trimming() tests it.
    std::optional<TrimDelta> trim_;
    // The text overlay drag under way, if any.
    std::optional<TextMove> moving_;
    bool pending_ = false;
    TimelineLayout layout_;
    QUrl sourceUrl_;
    // Nine lists in the order of the accessors above, from 0 filmstrip to 8 texts. The array has
    // no initial values here, and every slot is read by an accessor, so each slot has to hold a
    // list before QML reads it.
    TimelineBlockList* lists_[9];
};

} // namespace vantrel
