#pragma once
// The thumbnail maker of the writing tab: the thumbnail being made (frame, title,
// highlighted words, template, shape), the candidate frames from
// candidates.json or a new search, the live preview drawn by the core after
// 120 ms of quiet, and the save of thumbnail.png and thumbnail.json. A save
// writes only a picture drawn from the thumbnail it writes (waiting for that
// picture when it is still being drawn); a save that fails is told in
// `message` and leaves "Saved" off, and "Saved" goes off whenever the picture
// on screen is not the one on disk.

#include "Overlay/Image.h"
#include "Overlay/ThumbnailMaker.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

namespace vantrel {

class EpisodeController;

class ThumbnailEditorModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* controller READ controllerObject WRITE setController NOTIFY controllerChanged)
    Q_PROPERTY(QStringList suggestions READ suggestions WRITE setSuggestions NOTIFY suggestionsChanged)
    Q_PROPERTY(QVariantList chips READ chips NOTIFY specChanged)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY specChanged)
    Q_PROPERTY(QStringList highlight READ highlight NOTIFY specChanged)
    Q_PROPERTY(QString templateKind READ templateKind WRITE setTemplateKind NOTIFY specChanged)
    Q_PROPERTY(QString aspect READ aspect WRITE setAspect NOTIFY specChanged)
    Q_PROPERTY(double time READ time NOTIFY specChanged)
    Q_PROPERTY(QVariantList candidates READ candidates NOTIFY candidatesChanged)
    Q_PROPERTY(bool finding READ finding NOTIFY candidatesChanged)
    Q_PROPERTY(bool hasImage READ hasImage NOTIFY imageChanged)
    Q_PROPERTY(bool saved READ saved NOTIFY savedChanged)
    Q_PROPERTY(QString message READ message NOTIFY savedChanged)
    Q_PROPERTY(bool hasSavedFile READ hasSavedFile NOTIFY savedChanged)
    Q_PROPERTY(double rowWidth READ rowWidth WRITE setRowWidth NOTIFY layoutChanged)
    Q_PROPERTY(double previewWidth READ previewWidth NOTIFY layoutChanged)
    Q_PROPERTY(double previewHeight READ previewHeight NOTIFY layoutChanged)

public:
    // The core's work, swappable in tests; each may throw.
    struct Effects {
        std::function<std::vector<ThumbnailCandidate>(const std::filesystem::path& source, double duration,
                                                      const std::filesystem::path& into)>
            search;
        std::function<Image(const std::filesystem::path& source, const ThumbnailSpec& spec, const Style& style,
                            std::shared_ptr<const VisualAnalysis> analysis)>
            render;
        std::function<void(const Image& image, const std::filesystem::path& file)> writePNG;
        std::function<void(const ThumbnailSpec& spec, const std::filesystem::path& file)> writeSpec;
        std::function<void(const QString& path)> showItem;
        static Effects system();
    };

    explicit ThumbnailEditorModel(QObject* parent = nullptr);

    QObject* controllerObject() const;
    void setController(QObject* controller);
    void setEffects(Effects effects) { effects_ = std::move(effects); }

    const QStringList& suggestions() const { return suggestions_; }
    void setSuggestions(const QStringList& suggestions);
    // { text, on } for the first six suggestions.
    QVariantList chips() const;

    const ThumbnailSpec& spec() const { return spec_; }
    QString title() const { return QString::fromStdString(spec_.title); }
    void setTitle(const QString& title);
    QStringList highlight() const;
    QString templateKind() const;
    void setTemplateKind(const QString& kind);
    // "landscape", "vertical", or the stored shape's text for any other.
    QString aspect() const;
    void setAspect(const QString& aspect);
    double time() const { return spec_.time; }

    // { time, label, url, selected } per candidate.
    QVariantList candidates() const;
    const std::vector<ThumbnailCandidate>& candidateList() const { return candidates_; }
    bool finding() const { return finding_; }
    bool hasImage() const { return !image_.isNull(); }
    const QImage& image() const { return image_; }
    bool saved() const { return saved_; }
    QString message() const { return message_; }
    bool hasSavedFile() const;
    double rowWidth() const { return rowWidth_; }
    void setRowWidth(double width);
    double previewWidth() const;
    double previewHeight() const;

    // Reads thumbnail.json and candidates.json once; searches when there are no candidates.
    Q_INVOKABLE void load();
    // "Find again": ignored while a search runs.
    Q_INVOKABLE void findAgain();
    void find();
    Q_INVOKABLE void pick(double time);
    Q_INVOKABLE void useSuggestion(const QString& suggestion);
    Q_INVOKABLE void addHighlight(const QString& typed);
    Q_INVOKABLE void removeHighlight(const QString& word);
    Q_INVOKABLE void save();
    Q_INVOKABLE void showInFileManager();

    // The preview now, without the wait (tests and the wait's end).
    void renderNow();
    bool isRendering() const { return rendering_; }

signals:
    void controllerChanged();
    void suggestionsChanged();
    void specChanged();
    void candidatesChanged();
    void imageChanged();
    void savedChanged();
    void layoutChanged();

private:
    void changeSpec(const std::function<void(ThumbnailSpec&)> change);
    void schedulePreview();
    void writeFiles();
    // The preview key of the thumbnail being made now.
    std::string currentKey() const;
    void showRendered(QImage image, ThumbnailSpec spec, std::string key);
    void finishWaitingSave();

    QPointer<EpisodeController> controller_;
    QMetaObject::Connection changedConnection_;
    Effects effects_;
    QStringList suggestions_;
    ThumbnailSpec spec_{};
    std::vector<ThumbnailCandidate> candidates_;
    bool finding_ = false;
    QImage image_;
    // What the picture on screen was drawn from, and what was last written.
    ThumbnailSpec imageSpec_{};
    std::string imageKey_;
    std::string savedKey_;
    // The key of a render under way, and whether a save waits for it.
    std::string renderingKey_;
    bool saveWaiting_ = false;
    bool saved_ = false;
    bool loaded_ = false;
    QString message_;
    double rowWidth_ = 700;
    QTimer previewWait_;
    std::string lastKey_;
    bool rendering_ = false;
    // Renders finish in the order they started; only the newest is shown.
    int renderTicket_ = 0;
};

} // namespace vantrel
