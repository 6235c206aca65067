// The tool panel on screen over a real episode and its editor stack: each
// panel, driven through its controls, changes clips.json or style.json and,
// where the change shows, the next composed preview frame; and each panel as
// it looks.
#include "../Editor/EditorEpisode.h"
#include "../ShownItems.h"

#include "Model/Preset.h"
#include "EditorScreen/LinePlayback.h"
#include "Panels/ToolPanelModel.h"
#include "Playback/LivePlayer.h"
#include "Preview/PreviewSceneBox.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace vantrel {
namespace {

using test::qpath;

// The ToolPanel is the root item, sized 320 by 1000 like the view that shows it. It is written
// next to the episode and loaded by file URL, so "import Vantrel" resolves through the qrc:/
// import path the engine is given.
const char* panelHost = R"(
import QtQuick
import Vantrel
ToolPanel {
    width: 320
    height: 1000
}
)";

// Holds one episode, its editor stack and a window showing the ToolPanel bound to that stack's
// session, line playback and the episode's controller. Tests work its controls by objectName, then
// read back the stored clips and style and the player's composed frames.
struct PanelScreen {
    test::EditorEpisode episode;
    std::unique_ptr<ClipEditorStack> stack;
    // The view is built on this engine, so the engine is declared before the view; members go in
    // reverse order, so the engine outlives the view.
    QQmlEngine engine;
    std::unique_ptr<QQuickView> view;
    // Read from the QML root's "model" property. It stays null if the QML failed to load, so every
    // test asserts on it before anything else.
    ToolPanelModel* model = nullptr;
    // One (text, clip) pair for each call of the requester set in the constructor, in call order.
    // Tests count these to see whether a panel sent a request.
    std::vector<std::pair<QString, QString>> requests;

    PanelScreen() {
        // A look that draws captions and the hook, as a planned episode has.
        VantrelJSON::write(Preset::bold().style, episode.path / "style.json");
        // The stack is opened only after style.json is rewritten, so the session starts from that
        // look.
        stack = episode.open();
        test::writeFile(episode.place.folder / "PanelHost.qml", panelHost);
        engine.addImportPath(QStringLiteral("qrc:/"));
        view = std::make_unique<QQuickView>(&engine, nullptr);
        view->setResizeMode(QQuickView::SizeRootObjectToView);
        view->resize(320, 1000);
        // These are set before setSource, so the ToolPanel already has its session, controller,
        // playback and stack when the root object is created.
        view->setInitialProperties({{"session", QVariant::fromValue<QObject*>(stack->session())},
                                    {"controller", QVariant::fromValue<QObject*>(&episode.controller())},
                                    {"playback", QVariant::fromValue<QObject*>(stack->line())},
                                    {"stack", QVariant::fromValue<QObject*>(stack.get())}});
        view->setSource(QUrl::fromLocalFile(qpath(episode.place.folder / "PanelHost.qml")));
        // On a load error the first error is reported as a test failure and construction stops,
        // leaving model null and the window unshown.
        if (view->status() != QQuickView::Ready) {
            ADD_FAILURE() << view->errors().value(0).toString().toStdString();
            return;
        }
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        model = view->rootObject()->property("model").value<ToolPanelModel*>();
        EXPECT_NE(model, nullptr);
        model->setSupportFolder(qpath(episode.place.folder / "support"));
        // The requester only appends to requests, so each hand-over can be counted without
        // anything being sent.
        model->setRequester([this](const QString& text, const QString& clip) { requests.emplace_back(text, clip); });
    }
    ~PanelScreen() {
        // The view goes first, so no QML binding still reads the session or player when the stack
        // is destroyed. The short wait then runs queued events, deferred deletions among them,
        // before the episode itself is destroyed.
        view.reset();
        stack.reset();
        QTest::qWait(10);
    }
    ClipSession& session() const { return *stack->session(); }
    void showTool(const char* tool) {
        // The panel picks its page from the session's tool. The 20 ms wait lets the page swap
        // before any item is looked up.
        session().setToolText(QString::fromLatin1(tool));
        QTest::qWait(20);
    }
    QQuickItem* item(const char* name) const {
        // This is the first shown item with that objectName, or null when none is on screen. Tests
        // use null to mean "not shown".
        const auto shown = test::shownItems(view->rootObject(), QString::fromLatin1(name));
        return shown.empty() ? nullptr : shown.front();
    }
    void click(const char* name) {
        QQuickItem* target = item(name);
        // An ASSERT inside this helper only returns from the helper. The failure is recorded and
        // the calling test carries on.
        ASSERT_NE(target, nullptr) << name;
        // The click lands at the centre of the item, mapped into scene coordinates, as a real
        // left-button press and release on the window.
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(view.get(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    }
    // Hands a control's signal the user's choice, as the control does.
    void choose(const char* name, const char* signal, const QVariant& value) {
        QQuickItem* target = item(name);
        ASSERT_NE(target, nullptr) << name;
        // invokeMethod finds the signal by name and needs its parameter to be a QVariant. A wrong
        // name or parameter type makes it return false, which fails here with the name and signal
        // printed.
        ASSERT_TRUE(QMetaObject::invokeMethod(target, signal, Q_ARG(QVariant, value))) << name << " " << signal;
    }
    void chooseText(const char* name, const char* signal, const QString& value) {
        QQuickItem* target = item(name);
        ASSERT_NE(target, nullptr) << name;
        // This works like choose, for signals whose parameter is a QString, such as a word list's
        // "add".
        ASSERT_TRUE(QMetaObject::invokeMethod(target, signal, Q_ARG(QString, value))) << name << " " << signal;
    }
    void toggle(const char* name, bool on) {
        QQuickItem* target = item(name);
        ASSERT_NE(target, nullptr) << name;
        // Every toggle goes through a "toggled" signal with a bool parameter.
        ASSERT_TRUE(QMetaObject::invokeMethod(target, "toggled", Q_ARG(bool, on))) << name;
    }
    // The player's next composed frame after `change`.
    // The frame drawn after `change`, once the session has built from what it
    // changed (a save may reach the session only after the controller's reload,
    // which takes longer on a loaded machine). Without `rebuilds` the change is
    // expected to leave the build as it is.
    QImage frameAfter(const std::function<void()>& change, bool rebuilds = true) {
        // The build the session had before the change is copied here, so a later build can be told
        // apart from it.
        const auto built = stack->session()->builtFrom();
        change();
        // This wait is taken even when nothing rebuilds, so overlays drawn off the interface
        // thread have time to land.
        QTest::qWait(300); // overlays are drawn off the interface thread
        if (rebuilds) {
            EXPECT_TRUE(QTest::qWaitFor(
                [&] {
                    const auto& now = stack->session()->builtFrom();
                    // A rebuild counts when a build appears or vanishes, or when the clip or the
                    // style it was built from differs. The dereference of built is only reached
                    // when both sides hold a value.
                    return now.has_value() != built.has_value() ||
                           (now && (!(now->clip == built->clip) || !(now->style == built->style)));
                },
                10000))
                << "the session built anew after the change";
        }
        LivePlayer* player = stack->player();
        // Without a player the result is a null image. Tests that need a frame assert it is not
        // null.
        if (!player) return {};
        quint64 serial = 0;
        // This reads the serial of the frame shown now, so only a frame drawn after the refresh
        // below can be accepted.
        player->frame(&serial);
        player->refresh();
        // A frame of an earlier moment (a seek overtaken by the next, a redraw
        // on the way) may come first on a slow machine: wait for the playhead's.
        const double playhead = player->position();
        QImage frame;
        const bool drawn = QTest::qWaitFor(
            [&] {
                quint64 now = 0;
                double shows = -1;
                frame = player->frame(&now, &shows);
                // A frame is accepted only if it is newer and shows the playhead's time within
                // 0.02 s. With the playhead at 1.0, a frame of 0.99 passes but one of 0.97 is
                // waited past.
                return now > serial && std::abs(shows - playhead) < 0.02;
            },
            10000);
        // After ten seconds without such a frame the result is a null image, never a stale frame.
        return drawn ? frame : QImage();
    }
    // The preview was built from what is stored now.
    bool previewShowsStored() {
        const auto& built = stack->session()->builtFrom();
        // This is false when nothing has been built yet. Otherwise the build must match both the
        // controller's current clip c01 and its current style.
        return built && built->clip == *episode.controller().plan().clip("c01") &&
               built->style == episode.controller().style();
    }
    // Nothing is changed and no rebuild is awaited: this only waits for a fresh frame at the
    // playhead.
    QImage currentFrame() { return frameAfter([] {}, false); }
    // Puts the playhead at output time t. Texts fade in from their first
    // moment, so a frame at the very start of the clip (or of a text) shows none.
    void seekTo(double t) {
        ASSERT_NE(stack->player(), nullptr);
        stack->player()->seek(t);
        // The seek counts as done once the session's time is within 0.02 s of t, within three
        // seconds; the time reached is printed on failure. The extra 100 ms lets the overlays for
        // the new time be drawn.
        EXPECT_TRUE(QTest::qWaitFor([&] { return std::abs(session().time() - t) < 0.02; }, 3000)) << session().time();
        QTest::qWait(100);
    }
    // Where an overlay of `kind` is drawn at the playhead, in the frame's pixels.
    QRect overlayRect(OverlayKind kind, const QImage& frame) const {
        // Overlays are taken at the session's current time, not at the frame's own time. The first
        // visible overlay of the kind wins, and an empty rectangle means none is shown.
        for (const OverlayFrame& overlay : stack->preview().overlayFrames(session().time()))
            if (overlay.kind == kind && overlay.visible)
                return QRectF(overlay.rect.x * frame.width(), overlay.rect.y * frame.height(),
                              overlay.rect.w * frame.width(), overlay.rect.h * frame.height())
                    .toAlignedRect()
                    .intersected(frame.rect());
        return {};
    }
    void keep(const QImage& frame, const std::string& name) {
        // A null frame is skipped, and the result of saving is not checked: these images are only
        // kept to look at.
        if (!frame.isNull()) frame.save(qpath(test::binFolder() / name));
    }
    void grab(const std::string& name) {
        QTest::qWait(50);
        // This grabs the whole window, so the saved image shows the panel as drawn on screen.
        const QImage image = view->grabWindow();
        ASSERT_FALSE(image.isNull());
        ASSERT_TRUE(image.save(qpath(test::binFolder() / name)));
    }
};

int differingPixels(const QImage& a, const QImage& b, const QRect& area = {}) {
    // Images of different sizes count every pixel of a as differing, so any "fewer than" check on
    // them fails.
    if (a.size() != b.size()) return a.width() * a.height();
    // A null area means the whole image. QRect's bottom and right are inclusive, hence the <= in
    // the loops.
    const QRect in = area.isNull() ? a.rect() : area.intersected(a.rect());
    int count = 0;
    for (int y = in.top(); y <= in.bottom(); ++y)
        for (int x = in.left(); x <= in.right(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) ++count;
    return count;
}

// Pixels that differ outside every given area (grown by 4 pixels).
int differingElsewhere(const QImage& a, const QImage& b, const std::vector<QRect>& areas) {
    if (a.size() != b.size()) return a.width() * a.height();
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            bool inside = false;
            // Each area is grown by 4 pixels on every side, so edge pixels and antialiasing around
            // an overlay are not counted as changes elsewhere.
            for (const QRect& area : areas) inside = inside || area.adjusted(-4, -4, 4, 4).contains(x, y);
            if (!inside && a.pixel(x, y) != b.pixel(x, y)) ++count;
        }
    return count;
}

// For each tool, the header text must match the table, and the scope picker must be shown only for
// trim, hook, brand and cleanup. In the table, trim's header is "Captions".
TEST(ToolPanelView, ShellFollowsTheToolAndOffersTheScopeOnlyForLookTools) {
    PanelScreen screen;
    ASSERT_NE(screen.model, nullptr);
    const std::pair<const char*, const char*> headers[] = {{"trim", "Captions"},  {"hook", "Hook"},
                                                           {"text", "Text"},      {"layout", "Layout"},
                                                           {"brand", "Brand"},    {"cleanup", "Clean up"},
                                                           {"ask", "Ask"},        {"broll", "B-roll"}};
    for (const auto& [tool, header] : headers) {
        screen.showTool(tool);
        ASSERT_NE(screen.item("panelHeader"), nullptr);
        EXPECT_EQ(screen.item("panelHeader")->property("text").toString(), header);
        const bool scope = std::string(tool) == "trim" || std::string(tool) == "hook" ||
                           std::string(tool) == "brand" || std::string(tool) == "cleanup";
        EXPECT_EQ(screen.item("scopePicker") != nullptr, scope) << tool;
    }
}

TEST(ToolPanelView, CaptionsChangeTheEpisodeStyleAndThePreview) {
    PanelScreen screen;
    ASSERT_NE(screen.model, nullptr);
    screen.showTool("captions");
    screen.grab("panel-captions.png");
    screen.seekTo(1.0);
    const QImage before = screen.currentFrame();
    ASSERT_FALSE(before.isNull());
    const QRect captionsBefore = screen.overlayRect(OverlayKind::captions, before);
    // Without captions at the playhead there would be no area to compare, so the test stops here.
    ASSERT_FALSE(captionsBefore.isEmpty()) << "captions show at the playhead";

    const QImage after = screen.frameAfter([&] { screen.click("tile_karaoke"); });
    // A tile click in the default scope lands in the episode's style.json.
    EXPECT_EQ(screen.episode.storedStyle().captions.templateKind, CaptionStyle::Template::karaoke);
    screen.keep(before, "panel-captions-before.png");
    screen.keep(after, "panel-captions-after.png");
    EXPECT_TRUE(screen.previewShowsStored());
    // The captions take the new look in the composed frame; the picture elsewhere stays.
    const QRect captionsAfter = screen.overlayRect(OverlayKind::captions, after);
    // Inside the union of the old and new caption areas, more than twice the caption width in
    // pixels must change. Outside those areas, fewer than one frame width may change.
    EXPECT_GT(differingPixels(before, after, captionsBefore.united(captionsAfter)), captionsBefore.width() * 2);
    EXPECT_LT(differingElsewhere(before, after, {captionsBefore, captionsAfter}), before.width());

    // In "This clip" the size becomes the clip's override, marked and reset there.
    screen.choose("scopePicker", "selected", "clip");
    EXPECT_EQ(screen.session().scope(), EditScope::clip);
    screen.choose("sizeChoice", "selected", "xl");
    // In clip scope the choice goes into the clip's own style override, not the episode style.
    ASSERT_TRUE(screen.episode.stored().clip("c01")->style);
    EXPECT_EQ(screen.episode.stored().clip("c01")->style->captionSize, CaptionStyle::Size::xl);
    QQuickItem* size = screen.item("section_captions.size");
    ASSERT_NE(size, nullptr);
    EXPECT_TRUE(size->findChild<QQuickItem*>("changedMark")->isVisible());
    screen.grab("panel-captions-clip.png");
    screen.model->resetSection("captions.size");
    // Resetting the only overridden section leaves no override at all: the clip's style becomes
    // empty, not a style equal to the episode's.
    EXPECT_EQ(screen.episode.stored().clip("c01")->style, std::nullopt);

    // Emphasised words are this clip's whatever the scope.
    screen.choose("scopePicker", "selected", "episode");
    screen.chooseText("emphasisWords", "add", " Worth ");
    // The added word is trimmed and lower-cased, and stored on the clip even though the scope is
    // back to episode.
    EXPECT_EQ(screen.episode.stored().clip("c01")->emphasis, std::vector<std::string>{"worth"});
}

TEST(ToolPanelView, HookLineIsCappedSavedAndItsLookScoped) {
    PanelScreen screen;
    ASSERT_NE(screen.model, nullptr);
    screen.showTool("hook");
    QQuickItem* field = screen.item("hookField");
    ASSERT_NE(field, nullptr);
    // This is the hook line the test episode starts with. Because the field holds the stored line,
    // there is nothing to save.
    EXPECT_EQ(field->property("text").toString(), "A hook worth reading");
    EXPECT_EQ(screen.item("saveHook"), nullptr) << "nothing to save yet";

    field->setProperty("text", QString(120, u'h'));
    // Setting 120 characters keeps 90: the field caps the line, and the counter shows the cap as
    // reached.
    EXPECT_EQ(field->property("text").toString(), QString(90, u'h'));
    EXPECT_EQ(screen.item("hookCounter")->property("text").toString(), "90 of 90");
    screen.grab("panel-hook.png");
    screen.seekTo(1.0);
    const QImage before = screen.currentFrame();
    ASSERT_FALSE(before.isNull());
    const QRect hookBefore = screen.overlayRect(OverlayKind::hook, before);
    ASSERT_FALSE(hookBefore.isEmpty()) << "the hook shows at the playhead";
    const QImage after = screen.frameAfter([&] { screen.click("saveHook"); });
    // Only the save click writes the capped line to clips.json.
    EXPECT_EQ(screen.episode.stored().clip("c01")->hook, std::string(90, 'h'));
    EXPECT_TRUE(screen.previewShowsStored());
    screen.keep(before, "panel-hook-before.png");
    screen.keep(after, "panel-hook-after.png");
    // The new line is drawn where the hook is; the captions may make way for a taller hook.
    const QRect hookAfter = screen.overlayRect(OverlayKind::hook, after);
    EXPECT_GT(differingPixels(before, after, hookBefore.united(hookAfter)), hookBefore.width() * 2);
    const QRect captionsBefore = screen.overlayRect(OverlayKind::captions, before);
    // The caption areas before and after are excluded as well, since captions may move for a
    // taller hook.
    EXPECT_LT(differingElsewhere(before, after, {hookBefore, hookAfter, captionsBefore,
                                                 screen.overlayRect(OverlayKind::captions, after)}),
              before.width());

    screen.choose("hookTemplate", "selected", "card");
    // The hook's template goes to the episode style.
    EXPECT_EQ(screen.episode.storedStyle().hook.templateKind, HookStyle::Template::card);

    screen.click("askForMore");
    // The button sends exactly one request and switches the session to the ask tool.
    ASSERT_EQ(screen.requests.size(), 1u);
    EXPECT_EQ(screen.session().tool(), EditorTool::ask);
}

TEST(ToolPanelView, TextsAreAddedEditedAndAnUndoneWordingStaysUndone) {
    PanelScreen screen;
    ASSERT_NE(screen.model, nullptr);
    screen.showTool("text");
    // The text is added at the playhead and fades in from there: the frames are taken half a second on.
    screen.seekTo(1.0);
    // This frame has no text yet. It is taken at 1.0 so it matches the frames taken after the text
    // is added.
    const QImage without = screen.currentFrame();
    // Adding at 0.5 makes the frame at 1.0 half a second into the text, past its fade-in.
    screen.seekTo(0.5);
    screen.click("addText");
    ASSERT_EQ(screen.episode.stored().clip("c01")->texts.size(), 1u);
    EXPECT_EQ(screen.episode.stored().clip("c01")->texts[0].text, "Your text");
    EXPECT_TRUE(screen.previewShowsStored());
    screen.seekTo(1.0);
    const QImage added = screen.currentFrame();
    ASSERT_FALSE(added.isNull());
    const QRect textRect = screen.overlayRect(OverlayKind::text, added);
    ASSERT_FALSE(textRect.isEmpty()) << "the text shows at the playhead";
    EXPECT_GT(differingPixels(without, added, textRect), textRect.width() * 2) << "the new text is drawn";
    EXPECT_LT(differingElsewhere(without, added, {textRect}), added.width());
    QTest::qWait(20);
    QQuickItem* wording = screen.item("wordingField");
    ASSERT_NE(wording, nullptr) << "the editor opens on the new text";
    EXPECT_EQ(wording->property("text").toString(), "Your text");
    screen.grab("panel-text.png");

    // Typing previews only; Return commits one step; the frame shows the new wording.
    const int edits = screen.session().edits();
    // Typing rebuilds the preview, so frameAfter waits for a new build. The stored wording stays
    // as it was.
    const QImage typed = screen.frameAfter([&] { wording->setProperty("text", "Hello there"); });
    EXPECT_EQ(screen.episode.stored().clip("c01")->texts[0].text, "Your text");
    // "accepted" stands for Return, and it commits the typed wording as exactly one edit step.
    ASSERT_TRUE(QMetaObject::invokeMethod(wording, "accepted"));
    EXPECT_EQ(screen.episode.stored().clip("c01")->texts[0].text, "Hello there");
    EXPECT_EQ(screen.session().edits(), edits + 1);
    const QImage committed = screen.currentFrame();
    screen.keep(added, "panel-text-added.png");
    screen.keep(committed, "panel-text-wording.png");
    const QRect wordingRect = screen.overlayRect(OverlayKind::text, committed);
    EXPECT_GT(differingPixels(added, typed, textRect.united(wordingRect)), textRect.width() * 2)
        << "the typed wording shows before it is kept";
    EXPECT_GT(differingPixels(added, committed, textRect.united(wordingRect)), textRect.width() * 2);
    EXPECT_LT(differingElsewhere(added, committed, {textRect, wordingRect}), added.width());

    // Undo, then close the editor: the field was committed, so the undo stays.
    screen.session().undo();
    EXPECT_EQ(screen.episode.stored().clip("c01")->texts[0].text, "Your text");
    const QImage undone = screen.currentFrame();
    // Almost every pixel must match the frame of the first wording, with fewer than one frame
    // width differing.
    EXPECT_LT(differingPixels(added, undone), added.width()) << "the frame is back to the first wording";
    screen.session().setSelection(EditorSelection::none());
    QTest::qWait(20);
    EXPECT_EQ(screen.item("wordingField"), nullptr);
    EXPECT_EQ(screen.episode.stored().clip("c01")->texts[0].text, "Your text");
    // Closing the editor committed nothing new, so the undone step can still be redone.
    EXPECT_TRUE(screen.session().canRedo());

    // Wording typed and left unsaved is committed when the editor goes.
    const QString id = QString::fromStdString(screen.episode.stored().clip("c01")->texts[0].id);
    // The text is selected again by its stored id, which reopens the wording editor.
    screen.model->selectText(id);
    QTest::qWait(20);
    ASSERT_NE(screen.item("wordingField"), nullptr);
    screen.item("wordingField")->setProperty("text", "Left open");
    screen.showTool("layout");
    // Leaving for another tool closes the editor, and that commits the wording left in the field.
    EXPECT_EQ(screen.episode.stored().clip("c01")->texts[0].text, "Left open");
}

TEST(ToolPanelView, LayoutChangesTheClipsShapeAndFraming) {
    PanelScreen screen;
    ASSERT_NE(screen.model, nullptr);
    screen.showTool("layout");
    // The clip's piece reports itself as present, so the per-piece layout controls are offered.
    EXPECT_TRUE(screen.model->piece().value("present").toBool());
    screen.grab("panel-layout.png");
    const QImage before = screen.currentFrame();
    const QImage after = screen.frameAfter([&] { screen.choose("shapeChoice", "selected", "1:1"); });
    EXPECT_EQ(screen.episode.stored().clip("c01")->aspect, Aspect::square);
    // A 1:1 clip is stored as square, and the composed frame takes a different size.
    EXPECT_NE(before.size(), after.size()) << "the preview takes the new shape";

    screen.choose("pieceLayout", "selected", "split");
    ASSERT_EQ(screen.episode.stored().clip("c01")->layoutOverrides.size(), 1u);
    // The piece layout becomes a single layout override on the clip.
    EXPECT_EQ(screen.episode.stored().clip("c01")->layoutOverrides[0].layout, LayoutMode::split);
    QTest::qWait(20);
    ASSERT_NE(screen.item("pieceAutomatic"), nullptr);
    screen.click("pieceAutomatic");
    // Going back to automatic removes the override rather than storing an automatic one.
    EXPECT_TRUE(screen.episode.stored().clip("c01")->layoutOverrides.empty());
}

TEST(ToolPanelView, BrandTakesALogoForTheWholeEpisode) {
    PanelScreen screen;
    ASSERT_NE(screen.model, nullptr);
    screen.showTool("brand");
    EXPECT_NE(screen.item("logoDrop"), nullptr);
    screen.grab("panel-brand-empty.png");

    const std::filesystem::path logoFile = screen.episode.place.folder / "logo.png";
    QImage logo(64, 64, QImage::Format_ARGB32);
    logo.fill(QColor("#FF00FF"));
    ASSERT_TRUE(logo.save(qpath(logoFile)));
    // The page shown in the loader is fetched so its "use" method can be called with a kind and a
    // file.
    QQuickItem* panel = screen.item("panelLoader")->property("item").value<QQuickItem*>();
    ASSERT_NE(panel, nullptr);

    // A file that is no image: the message, and nothing changes.
    ASSERT_TRUE(QMetaObject::invokeMethod(panel, "use", Q_ARG(QVariant, "logo"),
                                          Q_ARG(QVariant, qpath(screen.episode.path / "source.mp4"))));
    QTest::qWait(20);
    ASSERT_NE(screen.item("brandMessage"), nullptr);
    EXPECT_FALSE(screen.episode.controller().style().logo.path.has_value());

    const QImage before = screen.currentFrame();
    const QImage after = screen.frameAfter([&] {
        // A file URL string works here where a bare path was given above.
        QMetaObject::invokeMethod(panel, "use", Q_ARG(QVariant, "logo"),
                                  Q_ARG(QVariant, QUrl::fromLocalFile(qpath(logoFile)).toString()));
    });
    ASSERT_TRUE(screen.episode.storedStyle().logo.path.has_value());
    EXPECT_TRUE(screen.episode.storedStyle().logo.enabled);
    EXPECT_EQ(screen.item("brandMessage"), nullptr);
    EXPECT_GT(differingPixels(before, after), 20) << "the preview shows the logo";
    // Setting a logo adds no step to the session's undo history.
    EXPECT_FALSE(screen.session().canUndo()) << "brand files take no undo step";
    QTest::qWait(50);
    screen.grab("panel-brand.png");

    screen.click("corner_bottom_left");
    // The corner choice is stored as the logo position in the episode style.
    EXPECT_EQ(screen.episode.storedStyle().logo.position, LogoStyle::Position::bottomLeft);
}

TEST(ToolPanelView, CleanupTogglesAndBleepedWords) {
    PanelScreen screen;
    ASSERT_NE(screen.model, nullptr);
    screen.showTool("cleanup");
    // The current value is read first, so the toggle flips it whatever the episode's default.
    const bool fillers = screen.model->removeFillers();
    screen.toggle("removeFillers", !fillers);
    EXPECT_EQ(screen.episode.storedStyle().cleanup.removeFillers, !fillers);
    screen.chooseText("censorWords", "add", "  Darn ");
    // Censored words are trimmed and lower-cased in the episode style.
    EXPECT_EQ(screen.episode.storedStyle().cleanup.censorWords, std::vector<std::string>{"darn"});
    QTest::qWait(20);
    ASSERT_NE(screen.item("cleanupHint"), nullptr);
    EXPECT_TRUE(screen.item("cleanupHint")->property("text").toString().contains("s in all."));
    screen.grab("panel-cleanup.png");
}

TEST(ToolPanelView, AskShowsTheRequestAndHandsItOver) {
    PanelScreen screen;
    ASSERT_NE(screen.model, nullptr);
    screen.showTool("ask");
    QQuickItem* prompt = screen.item("askPrompt");
    ASSERT_NE(prompt, nullptr);
    // The prompt starts empty, and no bubble shows before anything is sent.
    EXPECT_EQ(prompt->property("placeholder").toString(), "Make clip 1 shorter, bigger captions");
    EXPECT_EQ(screen.item("askBubble"), nullptr);

    // A chip replaces the typed text and sends nothing.
    ASSERT_TRUE(QMetaObject::invokeMethod(prompt, "edited", Q_ARG(QString, "something else")));
    screen.click("suggestion");
    // The chip puts its own words in the prompt in place of the typed text and sends no request.
    EXPECT_EQ(prompt->property("text").toString(), "End on the punchline");
    EXPECT_TRUE(screen.requests.empty());

    ASSERT_TRUE(QMetaObject::invokeMethod(prompt, "edited", Q_ARG(QString, "  Make it 30 s  ")));
    ASSERT_TRUE(QMetaObject::invokeMethod(prompt, "send"));
    ASSERT_EQ(screen.requests.size(), 1u);
    // Sending trims the text, hands it over once and clears the prompt.
    EXPECT_EQ(screen.requests[0].first, "Make it 30 s");
    EXPECT_EQ(prompt->property("text").toString(), "");
    QTest::qWait(20);
    ASSERT_NE(screen.item("bubbleText"), nullptr);
    // The sent text shows in a bubble.
    EXPECT_EQ(screen.item("bubbleText")->property("text").toString(), "Make it 30 s");
    screen.grab("panel-ask.png");

    // Back from another tool: the bubble stays, the prompt starts empty.
    screen.showTool("hook");
    screen.showTool("ask");
    // After a round trip through another tool, the bubble is still there but the prompt is empty.
    EXPECT_NE(screen.item("askBubble"), nullptr);
    EXPECT_EQ(screen.item("askPrompt")->property("text").toString(), "");
}

} // namespace
} // namespace vantrel
