/*
 * Hosts the clip editor's QML view for tests, on its own engine, over a ClipEditorStack. The
 * constructor passes the stack, controller and app model in as initial properties, loads
 * EditorView.qml, shows and exposes the window, finds the EditorScreenModel by object name, and
 * settles. Helpers find the first shown item by name, click an item's centre, wait, seek until the
 * captions show, and cut an item out of a window grab. The destructor drops the view before the
 * stack, so the stack is still there when the QML that holds it goes.
 */
#pragma once
// The clip editor alone in a window the size of the episode screen, over an
// editor episode's stack, with helpers to find, click and wait.

#include "../Editor/EditorEpisode.h"
#include "../ShownItems.h"

#include "EditorScreen/EditorScreenModel.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace vantrel::test {

// The stack for `clipID` with the given options, once the controller has read the transcript.
inline std::unique_ptr<ClipEditorStack> openStack(EditorEpisode& episode, ClipEditorStack::Options options,
                                                  const std::string& clipID = "c01") {
    EpisodeController& controller = episode.controller();
    // EXPECT rather than ASSERT: after 20 s without a transcript, the failure is recorded and the
    // stack is still built.
    EXPECT_TRUE(QTest::qWaitFor([&] { return controller.transcript().has_value(); }, 20000));
    return std::make_unique<ClipEditorStack>(controller, clipID, std::move(options));
}

// Members are destroyed in reverse order, so the engine, made before the view, outlives it.
struct EditorWindow {
    std::unique_ptr<ClipEditorStack> stack;
    QQmlEngine engine;
    std::unique_ptr<QQuickView> view;
    EditorScreenModel* screen = nullptr;

    // Opens the episode's default stack through episode.open().
    explicit EditorWindow(EditorEpisode& episode, QSize size = {1400, 900}) : EditorWindow(episode, episode.open(), size) {}
    EditorWindow(EditorEpisode& episode, std::unique_ptr<ClipEditorStack> opened, QSize size = {1400, 900})
        : stack(std::move(opened)) {
        engine.addImportPath(QStringLiteral("qrc:/"));
        view = std::make_unique<QQuickView>(&engine, nullptr);
        // Resizing the view later resizes the root item too; the toolbar test relies on this.
        view->setResizeMode(QQuickView::SizeRootObjectToView);
        view->resize(size);
        // Set before setSource, so the properties are already in place when the root object is
        // created.
        view->setInitialProperties({{"stack", QVariant::fromValue<QObject*>(stack.get())},
                                    {"controller", QVariant::fromValue<QObject*>(&episode.controller())},
                                    {"appModel", QVariant::fromValue<QObject*>(episode.model.get())}});
        view->setSource(QUrl(QStringLiteral("qrc:/Vantrel/qml/editor/EditorView.qml")));
        // value(0) yields an empty error when there are none, so the message is safe to build on
        // success.
        EXPECT_EQ(view->status(), QQuickView::Ready) << view->errors().value(0).toString().toStdString();
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        screen = view->rootObject()->findChild<EditorScreenModel*>("editorScreenModel");
        EXPECT_NE(screen, nullptr);
        settle();
    }
    ~EditorWindow() {
        view.reset();
        stack.reset();
    }
    QQuickItem* root() const { return view->rootObject(); }
    QQuickItem* shown(const QString& name) const {
        const auto items = shownItems(root(), name);
        return items.empty() ? nullptr : items.front();
    }
    // Runs pending events, then waits `ms` (60 by default) while still handling events.
    void settle(int ms = 60) {
        QCoreApplication::processEvents();
        QTest::qWait(ms);
    }
    void click(QQuickItem* item) {
        // A failed ASSERT here returns only from click; the calling test goes on.
        ASSERT_NE(item, nullptr);
        QTest::mouseClick(view.get(), Qt::LeftButton, {},
                          item->mapToScene({item->width() / 2, item->height() / 2}).toPoint());
        settle();
    }
    // The index of the first shown frame of a kind, or -1.
    int overlayIndex(const QString& kind) const {
        const QVariantList overlays = screen->overlays();
        for (int i = 0; i < overlays.size(); ++i) {
            const QVariantMap o = overlays[i].toMap();
            if (o["kind"].toString() == kind && o["shown"].toBool()) return i;
        }
        return -1;
    }
    // Seeks until the captions show at the playhead.
    int seekToCaptions() {
        // Tries times around 1 s, moving outward. Each seek waits up to 2 s for the session time
        // to come within 0.02, and goes on even if it doesn't, then waits 100 ms before looking
        // for captions.
        for (double t : {1.0, 0.8, 1.2, 0.6, 1.5, 0.4}) {
            screen->line()->seek(t);
            (void)QTest::qWaitFor([&] { return std::abs(stack->session()->time() - t) < 0.02; }, 2000);
            settle(100);
            const int index = overlayIndex(QStringLiteral("captions"));
            if (index >= 0) return index;
        }
        return -1;
    }
    // The window's picture of an item.
    QImage grabOf(QQuickItem* item) const {
        const QImage window = view->grabWindow();
        const QPointF at = item->mapToScene({0, 0});
        // The item's scene rectangle, widened to whole pixels, is cut out of a grab of the whole
        // window.
        return window.copy(QRectF(at, QSizeF(item->width(), item->height())).toAlignedRect());
    }
};

} // namespace vantrel::test
