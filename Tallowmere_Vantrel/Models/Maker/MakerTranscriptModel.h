#pragma once
// The maker transcript's view-model: the turns of the episode's transcript,
// the anchor word of the last plain click, the turn the playhead is in, each
// word's marks, and clicks and the word menu, which set the maker's clip.

#include "Maker/MakerTranscriptRules.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace vantrel {

class ClipMakerModel;

class MakerTranscriptModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("Maker/ClipMakerModel.h")
    Q_PROPERTY(vantrel::ClipMakerModel* maker READ maker WRITE setMaker NOTIFY makerChanged)
    // { id, name, colour, startLabel, words: [{ text, start, end }] } per turn.
    Q_PROPERTY(QVariantList turns READ turns NOTIFY turnsChanged)
    Q_PROPERTY(bool hasAnchor READ hasAnchor NOTIFY anchorChanged)
    Q_PROPERTY(double anchor READ anchorValue NOTIFY anchorChanged)
    Q_PROPERTY(QString hint READ hint NOTIFY anchorChanged)
    // -1 before the first turn.
    Q_PROPERTY(int activeTurn READ activeTurn NOTIFY activeTurnChanged)

public:
    explicit MakerTranscriptModel(QObject* parent = nullptr);

    ClipMakerModel* maker() const { return maker_; }
    void setMaker(ClipMakerModel* maker);

    QVariantList turns() const { return turnRows_; }
    bool hasAnchor() const { return anchor_.has_value(); }
    double anchorValue() const { return anchor_.value_or(-1); }
    const std::optional<double>& anchor() const { return anchor_; }
    QString hint() const;
    int activeTurn() const { return activeTurn_; }

    // The turn to show at the top first: the last one starting by the clip's start (-1: none).
    Q_INVOKABLE int openingTurn() const;
    // A word's MakerText::WordFlag marks; the clip, time and anchor are
    // passed so that bindings follow them.
    Q_INVOKABLE int wordFlags(double start, double end, double spanStart, double spanEnd, double time,
                              double anchor) const;
    Q_INVOKABLE void click(double start, double end, bool shift);
    Q_INVOKABLE void startHere(double start);
    Q_INVOKABLE void endHere(double end);

signals:
    void makerChanged();
    void turnsChanged();
    void anchorChanged();
    void activeTurnChanged();

private:
    void transcriptMaybeChanged();
    void followPlayhead();
    void setAnchor(std::optional<double> anchor);

    QPointer<ClipMakerModel> maker_;
    QMetaObject::Connection episodeConnection_;
    QMetaObject::Connection playbackConnection_;
    std::optional<Transcript> shown_;
    std::vector<MakerText::Turn> turnList_;
    QVariantList turnRows_;
    std::optional<double> anchor_;
    int activeTurn_ = -1;
};

} // namespace vantrel
