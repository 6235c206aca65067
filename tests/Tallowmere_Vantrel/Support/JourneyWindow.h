#pragma once
// The main window as the application composes it (Main.qml over a real
// AppModel, built the way main.cpp builds them) over a fresh home of the
// test's own: HOME and the XDG folders point into a temporary folder, the
// stand-in agent is installed there as "claude" and "codex", and PATH starts
// with that home's bin folder. Journey tests drive a user's road through it
// with real input events (WindowInput.h), from the library to wherever the
// road leads, so faults where screens meet (focus, layout, key routing) show.

#include "App/AppModel.h"
#include "MainWindowLoader.h"
#include "QtPath.h"
#include "../ShownItems.h"
#include "TestSupport.h"
#include "WindowInput.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QImage>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QtTest/QTest>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vantrel::test {

// Sets environment variables for its life and puts the old values back.
class EnvironmentScope {
public:
    EnvironmentScope() = default;
    EnvironmentScope(const EnvironmentScope&) = delete;
    EnvironmentScope& operator=(const EnvironmentScope&) = delete;
    ~EnvironmentScope() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second.isNull())
                qunsetenv(it->first.c_str());
            else
                qputenv(it->first.c_str(), it->second);
        }
    }
    void set(const std::string& name, const QByteArray& value) {
        saved_.emplace_back(name, qgetenv(name.c_str()));
        qputenv(name.c_str(), value);
    }
    void set(const std::string& name, const std::filesystem::path& value) {
        set(name, QByteArray::fromStdString(value.string()));
    }

private:
    std::vector<std::pair<std::string, QByteArray>> saved_;
};

// A home folder of the test's own, as a new user's machine has it.
struct FreshHome {
    TemporaryFolder temp;
    std::filesystem::path home = temp / "home";
    std::filesystem::path bin = home / ".local/bin";
    std::filesystem::path runs = temp / "agent-runs";     // the stand-in agent's per-run scripts
    std::filesystem::path record = temp / "agent-calls.jsonl"; // its command lines, one a call
    EnvironmentScope environment;

    // `withAgent`: the stand-in agent answers as "claude" and "codex".
    explicit FreshHome(bool withAgent = true) {
        for (const auto& folder : {bin, home / ".config", home / ".local/share", home / ".cache", home / "Videos",
                                   home / "Desktop", home / ".local/state", runs})
            std::filesystem::create_directories(folder);
        if (withAgent)
            for (const char* tool : {"claude", "codex"})
                std::filesystem::create_symlink(binFolder() / "stand-in-agent", bin / tool);
        environment.set("HOME", home);
        environment.set("XDG_CONFIG_HOME", home / ".config");
        environment.set("XDG_DATA_HOME", home / ".local/share");
        environment.set("XDG_CACHE_HOME", home / ".cache");
        environment.set("XDG_STATE_HOME", home / ".local/state");
        environment.set("PATH", QByteArray::fromStdString(bin.string()) + ":" + qgetenv("PATH"));
        environment.set("STANDIN_RUNS", runs);
        environment.set("STANDIN_RECORD", record);
    }

    std::filesystem::path episodes() const { return home / "Videos" / "Vantrel"; }
};

// The application's main window over a fresh home.
struct JourneyWindow {
    struct Options {
        bool setupComplete = true;     // false: the first-run screen shows
        QSize size = {1280, 800};      // the window's size as it opens
        // Runs after the home is made and before the model reads it: write
        // episodes under `home.episodes()`, settings, tools.
        std::function<void(FreshHome&)> prepare;
        // Runs on the model before the window loads (effects swapped in tests).
        std::function<void(AppModel&)> wire;
    };

    FreshHome home;
    std::shared_ptr<QSettings> settings;
    std::unique_ptr<AppModel> model;
    std::unique_ptr<QQmlApplicationEngine> engine;
    QPointer<QQuickWindow> window;

    JourneyWindow() : JourneyWindow(Options{}) {}
    explicit JourneyWindow(Options options) {
        std::filesystem::create_directories(home.episodes());
        if (options.prepare) options.prepare(home);
        settings = std::make_shared<QSettings>(qpath(home.home / ".config/Tallowmere/Vantrel.ini"),
                                               QSettings::IniFormat);
        model = std::make_unique<AppModel>(settings, AppModel::systemPlaces());
        model->setEpisodesRoot(qpath(home.episodes()));
        model->setSetupComplete(options.setupComplete);
        if (options.wire) options.wire(*model);
        AppModel::setCurrent(model.get());
        // As at launch: work a kill cut off is picked up before the window shows.
        model->pickUpInterruptedWork();
        engine = std::make_unique<QQmlApplicationEngine>();
        window = app::loadMainWindow(*engine, model.get());
        if (!window) return;
        window->resize(options.size);
        window->requestActivate();
        if (!QTest::qWaitForWindowExposed(window) || !QTest::qWaitForWindowActive(window)) window = nullptr;
        hands::settle(100);
    }
    ~JourneyWindow() {
        engine.reset();
        AppModel::setCurrent(nullptr);
        model.reset();
        QCoreApplication::processEvents();
    }
    JourneyWindow(const JourneyWindow&) = delete;
    JourneyWindow& operator=(const JourneyWindow&) = delete;

    // Every item of that name the user can see: visible, not transparent, and
    // at least partly inside the window; top to bottom, then left to right.
    std::vector<QQuickItem*> shownAll(const QString& name) const {
        std::vector<QQuickItem*> found;
        if (!window) return found;
        const QRectF inside(0, 0, window->width(), window->height());
        for (QQuickItem* item : shownItems(window->contentItem(), name)) {
            const QRectF rect = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
            if (rect.intersects(inside) || rect.isEmpty()) found.push_back(item);
        }
        return found;
    }
    QQuickItem* shown(const QString& name) const {
        const auto items = shownAll(name);
        return items.empty() ? nullptr : items.front();
    }
    // Waits until an item of that name shows; null when it never did.
    QQuickItem* waitShown(const QString& name, int ms = 10000) const {
        QQuickItem* found = nullptr;
        (void)QTest::qWaitFor([&] { return (found = shown(name)) != nullptr; }, ms);
        return found;
    }
    // Waits until an item of that name shows `text`; null when it never did.
    QQuickItem* waitShownWithText(const QString& name, const QString& text, int ms = 10000) const {
        QQuickItem* found = nullptr;
        (void)QTest::qWaitFor([&] {
            for (QQuickItem* item : shownAll(name))
                if (item->property("text").toString() == text) found = item;
            return found != nullptr;
        }, ms);
        return found;
    }
    // A non-visual object of that name (an action, a dialog).
    QObject* object(const QString& name) const { return window ? window->findChild<QObject*>(name) : nullptr; }

    // The item that has the keyboard, and whether `item` is it or holds it.
    QQuickItem* focused() const { return window ? window->activeFocusItem() : nullptr; }
    bool hasKeyboard(const QQuickItem* item) const {
        for (const QQuickItem* at = focused(); at; at = at->parentItem())
            if (at == item) return true;
        return false;
    }
    // The window's picture now.
    QImage grab() const { return window ? window->grabWindow() : QImage(); }
    // True when the whole of `item` lies inside the window.
    bool inside(const QQuickItem* item) const {
        const QRectF rect = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        return QRectF(0, 0, window->width(), window->height()).adjusted(-0.5, -0.5, 0.5, 0.5).contains(rect);
    }

    // The user's hands on this window.
    void click(const QQuickItem* item, Qt::KeyboardModifiers modifiers = {}) { hands::click(window, item, modifiers); }
    void doubleClick(const QQuickItem* item) { hands::doubleClick(window, item); }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) { hands::press(window, key, modifiers); }
    void type(const QString& text) { hands::type(window, text); }
    void tab(int times = 1) { hands::tab(window, times); }
    bool tabTo(const QQuickItem* item, int limit = 60) { return hands::tabTo(window, item, limit); }
};

} // namespace vantrel::test
