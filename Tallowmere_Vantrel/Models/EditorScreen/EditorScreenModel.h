#pragma once
// The clip editor screen's view-model over one open clip's stack: the
// toolbar's words and actions, the stage's overlays and their drags, the
// shape, the keys, the line of intro, clip and outro, the analysis of the
// clip's uncovered spans and the reframe stage's box. It acts through the
// session and the episode controller; the views only bind to it.

#include "HandleDrag.h"
#include "LinePlayback.h"
#include "SpanAnalysis.h"

#include "Model/Clip.h"
#include "Overlay/OverlayRenderer.h"

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vantrel {

class AppModel;
class ClipEditorStack;
class ClipSession;
class EpisodeController;

class EditorScreenModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(vantrel::ClipEditorStack* stack READ stack WRITE setStack NOTIFY stackChanged)
    Q_PROPERTY(QObject* appModel READ appModelObject WRITE setAppModel NOTIFY stackChanged)
    Q_PROPERTY(vantrel::LinePlayback* line READ line NOTIFY stackChanged)
    Q_PROPERTY(QString aspect READ aspect NOTIFY changed)
    Q_PROPERTY(QVariantList aspects READ aspects CONSTANT)
    Q_PROPERTY(QVariantList tools READ tools CONSTANT)
    Q_PROPERTY(QVariantList overlays READ overlays NOTIFY overlaysChanged)
    Q_PROPERTY(double guideX READ guideX NOTIFY dragChanged)
    Q_PROPERTY(QString draggingKey READ draggingKey NOTIFY dragChanged)
    Q_PROPERTY(QPointF logoDrag READ logoDrag NOTIFY dragChanged)
    Q_PROPERTY(bool tracking READ tracking NOTIFY changed)
    Q_PROPERTY(QString loadError READ loadError NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY titleLoaded)
    Q_PROPERTY(QString positionText READ positionText NOTIFY changed)
    Q_PROPERTY(bool canPrevious READ canPrevious NOTIFY changed)
    Q_PROPERTY(bool canNext READ canNext NOTIFY changed)
    Q_PROPERTY(QString renderState READ renderState NOTIFY changed)
    Q_PROPERTY(QString renderingText READ renderingText NOTIFY changed)
    Q_PROPERTY(int hookScore READ hookScore NOTIFY changed)
    Q_PROPERTY(QString hookHelp READ hookHelp NOTIFY changed)
    Q_PROPERTY(QString reframeTitle READ reframeTitle NOTIFY changed)
    Q_PROPERTY(QString reframeSubtitle READ reframeSubtitle NOTIFY changed)
    Q_PROPERTY(double sourceAspect READ sourceAspect NOTIFY changed)
    // The clip frame beside a screen's framing: its panes with the box, the
    // source moment of their crops and the output's width ÷ height.
    Q_PROPERTY(QVariant framePanes READ framePanes NOTIFY changed)
    Q_PROPERTY(double frameAt READ frameAt NOTIFY changed)
    Q_PROPERTY(double outputAspect READ outputAspect NOTIFY changed)
    Q_PROPERTY(bool safeZones READ safeZones WRITE setSafeZones NOTIFY safeZonesChanged)

public:
    explicit EditorScreenModel(QObject* parent = nullptr);
    ~EditorScreenModel() override;

    ClipEditorStack* stack() const { return stack_; }
    void setStack(ClipEditorStack* stack);
    QObject* appModelObject() const;
    void setAppModel(QObject* model);
    LinePlayback* line() const;

    QString aspect() const;
    QVariantList aspects() const;
    QVariantList tools() const;
    QVariantList overlays() const { return overlayList_; }
    const std::vector<OverlayFrame>& overlayFrames() const { return frames_; }
    double guideX() const { return guideX_.value_or(-1); }
    QString draggingKey() const { return dragging_.value_or(QString()); }
    QPointF logoDrag() const { return logoDrag_; }
    bool tracking() const { return analysis_.running(); }
    QString loadError() const;
    QString title() const { return title_; }
    QString positionText() const;
    bool canPrevious() const;
    bool canNext() const;
    QString renderState() const;
    QString renderingText() const;
    int hookScore() const;
    QString hookHelp() const;
    QString reframeTitle() const;
    QString reframeSubtitle() const;
    double sourceAspect() const;
    QVariant framePanes() const;
    double frameAt() const;
    double outputAspect() const;
    // The setting editor.safeZones (on unless turned off), kept across launches.
    bool safeZones() const;
    void setSafeZones(bool on);

    // The stage.
    Q_INVOKABLE QRectF videoRect(double width, double height) const;
    Q_INVOKABLE QRectF safeZone(const QRectF& video) const;
    Q_INVOKABLE QRectF handleRect(int index, const QRectF& video) const;
    Q_INVOKABLE void clickPicture();
    Q_INVOKABLE void selectHandle(int index);
    // Translations in points since the drag began; the release point in the video rectangle's space.
    Q_INVOKABLE void dragHandle(int index, const QPointF& translation, const QRectF& video);
    Q_INVOKABLE void dropHandle(int index, const QPointF& translation, const QPointF& release, const QRectF& video);
    Q_INVOKABLE void pickAspect(const QString& label);

    // The toolbar.
    Q_INVOKABLE void loadTitle();
    Q_INVOKABLE void commitTitle(const QString& typed);
    // The title as typed so far, saved before another clip opens or the editor closes.
    Q_INVOKABLE void typeTitle(const QString& typed);
    Q_INVOKABLE void commitTyped();
    Q_INVOKABLE void openPrevious();
    Q_INVOKABLE void openNext();
    Q_INVOKABLE void renderNow();
    Q_INVOKABLE void showInFileManager();

    // The keys and shortcuts.
    Q_INVOKABLE void togglePlay();
    Q_INVOKABLE void deleteSelection();
    Q_INVOKABLE void stepPlayhead(bool left, bool shift);
    Q_INVOKABLE void clearSelection();
    Q_INVOKABLE void pickTool(const QString& name);
    Q_INVOKABLE void pickToolAt(int position); // 1…9
    Q_INVOKABLE void addText();

    // The reframe stage.
    Q_INVOKABLE QRectF stillRect(double width, double height) const;
    Q_INVOKABLE QRectF boxRect(const QRectF& still) const;
    Q_INVOKABLE QPointF gripPoint(int grip, const QRectF& box) const;
    Q_INVOKABLE bool gripIsCorner(int grip) const;
    Q_INVOKABLE bool gripIsSideways(int grip) const;
    Q_INVOKABLE void moveBox(double dx, double dy, const QRectF& still);
    Q_INVOKABLE void zoomBox(double dy, const QRectF& still);
    Q_INVOKABLE void resizeBox(int grip, double dx, double dy, const QRectF& still);
    Q_INVOKABLE void endBoxDrag();
    Q_INVOKABLE void wholeFrame();
    Q_INVOKABLE void doneReframing();

    // Shows a file in the desktop's file manager (swapped in tests).
    void setShowItem(std::function<void(const QString&)> show) { showItem_ = std::move(show); }
    // Runs the engine's analysis of uncovered spans with this program (tests).
    void setEngineProgram(const QString& program);
    // Whether the screen looks for uncovered spans when it opens.
    void setAnalyses(bool on) { analyses_ = on; }

signals:
    void stackChanged();
    void changed();
    void overlaysChanged();
    void dragChanged();
    void titleLoaded();
    void safeZonesChanged();
    // Another clip of the episode to open in the editor.
    void openRequested(const QString& clipID);

private:
    ClipSession* session() const;
    EpisodeController* controller() const;
    void refreshOverlays();
    void documentsChanged();
    void updateBumpers();
    void startAnalysis();
    std::vector<std::string> orderedIDs() const;
    int position() const;
    std::optional<TextOverlay> textOf(const OverlayFrame& frame) const;
    void select(const OverlayFrame& frame);
    const OverlayFrame* frameAt(int index) const;
    void setDrag(std::optional<QString> key, QPointF logo, std::optional<double> guide);

    QPointer<ClipEditorStack> stack_;
    QPointer<AppModel> app_;
    SpanAnalysis analysis_;
    bool analyses_ = true;
    std::vector<OverlayFrame> frames_;
    QVariantList overlayList_;
    std::optional<QString> dragging_;
    NormRect dragStart_{};
    QPointF logoDrag_;
    std::optional<double> guideX_;
    std::optional<NormRect> boxStart_;
    QString title_;
    std::optional<QString> typedTitle_;
    std::function<void(const QString&)> showItem_;
    std::vector<QMetaObject::Connection> connections_;
};

} // namespace vantrel
