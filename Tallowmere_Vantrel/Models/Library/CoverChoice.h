#pragma once
// The cover picture of an episode folder, first choice that works: the
// episode's thumbnail, the best thumbnail candidate, a still of the source
// video, or nothing (the plain fill). Reads files; call it off the interface
// thread.

#include <QImage>
#include <QSize>
#include <QString>

namespace vantrel {

struct CoverChoice {
    enum class Kind { thumbnail, candidate, still, plain };
    Kind kind = Kind::plain;
    QString file;         // the image file, or for a still the source video
    double stillTime = 0; // seconds into the source, for a still
    QImage image;         // the loaded picture for thumbnail and candidate

    bool operator==(const CoverChoice& other) const {
        return kind == other.kind && file == other.file && stillTime == other.stillTime;
    }
};

// Where in the source a cover still is taken: 15 % in, at most a minute.
double coverStillTime(double duration);

// `decodeSize` is the size the cover is drawn at, in pixels: a picture is
// decoded no larger than needed to fill it. Empty decodes at full size.
CoverChoice chooseCover(const QString& folder, QSize decodeSize = {});

// The size to decode an `image`-sized picture at so that it still fills
// `drawn` (aspect kept, never enlarged); the image's own size when `drawn`
// is empty.
QSize coverDecodeSize(QSize image, QSize drawn);
// Reads an image file at the size `coverDecodeSize` gives, turned upright.
QImage readCoverImage(const QString& file, QSize drawn);

} // namespace vantrel
