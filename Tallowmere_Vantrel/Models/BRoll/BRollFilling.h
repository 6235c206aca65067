#pragma once
// Footage for the B-roll pieces an agent asked for by words only: the user's
// own folder first, then the stock-video service when a key is stored. One
// piece at a time, each changed clip written before the next clip starts.

#include "BRoll/StockService.h"
#include "Model/ClipPlan.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace vantrel {

class EpisodeController;

namespace BRollLibrary {

// Some clip has a piece with words and no file.
bool hasMissing(const ClipPlan& plan);

// Gives the pieces of `clip` named in `files` (piece id -> path) their file,
// but only those that still have words and no file: an edit made while the
// footage was looked for wins. True when the clip changed.
bool applyFiles(Clip& clip, const std::map<std::string, QString>& files);

// What a filling reaches outside.
struct FillingAccess {
    // The own-footage folder, made when missing; asked afresh for every piece.
    std::function<QString()> ownFolder;
    StockAccess stock;

    static FillingAccess standard(const QSettings& settings);
};

// Starts filling the episode's pieces as its plan stands now; the work ends
// later, and `done` then hears how many pieces got a file. Every failure is
// silent: the piece stays as it was and is tried again next time.
void restoreMissing(EpisodeController& controller, FillingAccess access, std::function<void(int)> done = {});

} // namespace BRollLibrary

// One filling in progress; it removes itself when done or when its episode goes.
class BRollFilling : public QObject {
    Q_OBJECT

public:
    BRollFilling(EpisodeController& controller, BRollLibrary::FillingAccess access, std::function<void(int)> done);
    void start();

private:
    struct Piece {
        std::string id;
        QString query;
    };
    struct ClipWork {
        std::string clipID;
        bool portrait = false;
        std::vector<Piece> pieces;
        std::map<std::string, QString> files;
    };

    void next();
    // The own folder's best file copied in; none when there is none or it failed.
    std::optional<QString> ownFile(const Piece& piece);
    void lookInStock(const Piece& piece, bool portrait);
    void found(std::optional<QString> file);
    void writeClip(const ClipWork& work);
    void finish();

    QPointer<EpisodeController> controller_;
    BRollLibrary::FillingAccess access_;
    std::function<void(int)> done_;
    std::vector<ClipWork> work_;
    std::size_t clip_ = 0;
    std::size_t piece_ = 0;
    bool stockKey_ = false;
    int count_ = 0;
};

} // namespace vantrel
