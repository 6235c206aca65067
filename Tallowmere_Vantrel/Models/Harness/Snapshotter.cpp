#include "Harness/Snapshotter.h"

#include "App/AppModel.h"
#include "Harness/SampleEpisode.h"
#include "Harness/ShownItem.h"
#include "Harness/SnapshotRules.h"
#include "Harness/SnapshotSamples.h"
#include "MainWindowLoader.h"
#include "Pipeline/EpisodeController.h"
#include "Presets/PresetStore.h"

#include <QDateTime>
#include <QDir>
#include <QPointer>
#include <QProcessEnvironment>
#include <QSaveFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace vantrel::Snapshotter {

namespace {

std::optional<QString> value(const Environment& environment, const char* name) {
    const auto found = environment.constFind(QLatin1String(name));
    if (found == environment.constEnd()) return std::nullopt;
    return *found;
}

// Whether any of the item, or of what it holds, lies inside the window: a
// named item scrolled or pushed out of sight is not shown.
bool insideWindow(QQuickItem& item, const QRectF& window) {
    const QRectF own = item.mapRectToScene(item.boundingRect() | item.childrenRect());
    return own.intersects(window);
}

// The object names of what the window shows, in tree order: pixels alone
// can't tell a check which screen a picture holds. A hidden or fully
// transparent item hides its subtree; an item wholly outside the window is
// not listed (what it holds may still be); a popup (no item, but a `visible`
// property) counts only while open; other objects (models, timers) are skipped.
void collectShownNames(QObject& object, const QRectF& window, QStringList& names) {
    auto* item = qobject_cast<QQuickItem*>(&object);
    if (item) {
        if (!ShownItem::showsItself(*item)) return;
    } else {
        const QVariant visible = object.property("visible");
        if (!visible.isValid() || !visible.toBool()) return;
    }
    if (!object.objectName().isEmpty() && (!item || insideWindow(*item, window))) names << object.objectName();
    if (item)
        for (QQuickItem* child : item->childItems()) collectShownNames(*child, window, names);
    // Popups hang off their parent as plain children, not as child items.
    for (QObject* child : object.children())
        if (!qobject_cast<QQuickItem*>(child)) collectShownNames(*child, window, names);
}

// One name a line; false when the file can't be written.
bool writeShownNames(QQuickWindow& window, const QString& path) {
    QStringList names;
    if (QQuickItem* content = window.contentItem())
        collectShownNames(*content, QRectF(0, 0, window.width(), window.height()), names);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    for (const QString& name : names) file.write(name.toUtf8() + '\n');
    return file.commit();
}

// Waits the ticks, letting the window draw between them, then grabs it.
// With a names file, what the window shows is listed there too, for checks.
void waitAndGrab(QQuickWindow* window, int ticks, const QString& png, const std::optional<QString>& namesFile,
                 std::function<void(bool)> done) {
    if (ticks > 0) {
        QTimer::singleShot(100, window, [window, ticks, png, namesFile, done = std::move(done)]() mutable {
            if (QQuickItem* content = window->contentItem()) content->polish();
            waitAndGrab(window, ticks - 1, png, namesFile, std::move(done));
        });
        return;
    }
    const QImage image = window->grabWindow();
    bool written = !image.isNull() && image.save(png, "PNG");
    if (namesFile && !writeShownNames(*window, *namesFile)) written = false;
    window->close();
    window->deleteLater();
    done(written);
}

} // namespace

Environment environment() {
    Environment variables;
    const QProcessEnvironment system = QProcessEnvironment::systemEnvironment();
    for (const QString& name : system.keys())
        if (name.startsWith(QLatin1String("VANTREL_"))) variables.insert(name, system.value(name));
    return variables;
}

QString episodesFolder(const Environment& environment, const QString& scratch) {
    if (const auto root = value(environment, "VANTREL_EPISODES_ROOT")) return *root;
    const QString root = QDir(scratch).filePath(QStringLiteral("Episodes"));
    QDir().mkpath(root);
    try {
        SampleEpisode::write(root);
    } catch (const std::exception& error) {
        // The scenes still draw, over an empty library.
        std::fprintf(stderr, "The sample episode couldn't be made: %s\n", error.what());
    }
    return root;
}

void prepare(AppModel& model, const Environment& environment, std::function<void()> done) {
    model.setSetupComplete(true);
    if (const auto link = value(environment, "VANTREL_LINK"))
        SnapshotSamples::applyLinkSample(*link, *model.links());
    model.reloadEpisodes();

    const bool changesAllowed =
        SnapshotRules::libraryChangesAllowed(environment.contains(QStringLiteral("VANTREL_EPISODES_ROOT")));
    const auto newFrom = value(environment, "VANTREL_NEW_FROM");
    const auto remove = value(environment, "VANTREL_DELETE");
    if (!changesAllowed && (newFrom || remove))
        std::fprintf(stderr, "VANTREL_NEW_FROM and VANTREL_DELETE need VANTREL_EPISODES_ROOT; left alone.\n");

    QPointer<AppModel> guarded(&model);
    auto deleteStep = [guarded, remove, changesAllowed, done] {
        if (guarded && changesAllowed && remove) {
            const int index = SnapshotRules::episodeTitled(guarded->episodes(), *remove);
            if (index >= 0) guarded->deleteEpisode(guarded->episodes()[std::size_t(index)].url);
        }
        done();
    };
    if (changesAllowed && newFrom) {
        const int index = SnapshotRules::episodeTitled(model.episodes(), *newFrom);
        if (index >= 0) {
            model.newEpisodeFromSameVideo(model.episodes()[std::size_t(index)].url,
                                          [guarded, deleteStep](EpisodeController*, const QString&) {
                                              // Made or not, the sidebar shows no selection.
                                              if (guarded) guarded->setSelection(std::nullopt);
                                              deleteStep();
                                          });
            return;
        }
    }
    deleteStep();
}

void capture(QQmlEngine& engine, AppModel& model, const QString& sceneArgument, const QString& png,
             const Environment& environment, std::function<void(bool written)> done) {
    using namespace SnapshotRules;
    const std::optional<Scene> known = sceneFor(sceneKey(sceneArgument));
    if (!known) {
        std::fprintf(stderr, "%s\n", qPrintable(unknownSceneText(sceneArgument)));
        done(false);
        return;
    }
    const Scene scene = *known;
    const QSizeF canvas = canvasSize(value(environment, "VANTREL_SIZE"));

    QVariantMap properties{
        {QStringLiteral("appModel"), QVariant::fromValue<QObject*>(&model)},
        {QStringLiteral("scene"), sceneName(scene)},
        {QStringLiteral("width"), canvas.width()},
        {QStringLiteral("height"), canvas.height()},
        {QStringLiteral("selectItem"), sidebarSelection(scene)},
        {QStringLiteral("firstRunPage"), firstRunPage(scene)},
    };
    EpisodeController* controller = nullptr;
    if (needsEpisode(scene)) {
        const int index = chooseEpisode(model.episodes(), value(environment, "VANTREL_EPISODE").value_or(QString()));
        if (index >= 0) controller = model.controller(model.episodes()[std::size_t(index)].url);
        properties.insert(QStringLiteral("controller"), QVariant::fromValue<QObject*>(controller));
        properties.insert(QStringLiteral("tab"), episodeTab(value(environment, "VANTREL_TAB")));
        QString openClip = value(environment, "VANTREL_CLIP").value_or(QString());
        // The editor scene opens the episode's first clip unless told which.
        if (scene == Scene::editor && openClip.isEmpty() && controller && !controller->orderedClips().empty())
            openClip = QString::fromStdString(controller->orderedClips().front().id);
        properties.insert(QStringLiteral("openClip"), openClip);
    }
    if (scene == Scene::presetEditor) {
        const auto& presets = model.presets()->userPresets();
        properties.insert(QStringLiteral("presetId"),
                          QString::fromStdString(presets.empty() ? Preset::bold().id : presets.front().id));
    }
    if (firstRunPage(scene) >= 0) model.refreshAgents();

    app::prepareEngine(engine);
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/Vantrel/qml/harness/SnapshotWindow.qml")));
    QObject* root = component.createWithInitialProperties(properties);
    auto* window = qobject_cast<QQuickWindow*>(root);
    if (!window) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        delete root;
        done(false);
        return;
    }
    window->show();
    // The episode screen is on screen now: the forced state goes on it.
    if (controller && scene == Scene::episode)
        SnapshotSamples::applyEpisodeState(environment, *controller, QDateTime::currentDateTime());
    waitAndGrab(window, waitTicks(value(environment, "VANTREL_WAIT")), png, value(environment, "VANTREL_SNAPSHOT_NAMES"),
                std::move(done));
}

} // namespace vantrel::Snapshotter
