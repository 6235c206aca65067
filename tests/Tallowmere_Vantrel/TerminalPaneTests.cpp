// The terminal pane: a command in a real pseudo-terminal started directly
// from an argument list, its exit status, the keys typed reaching it, its
// environment and folder, the emulation of its screen, and how it looks.

#include "QtPath.h"
#include "Terminal/TerminalEnvironment.h"
#include "Terminal/TerminalPane.h"
#include "Terminal/TerminalScreen.h"
#include "TestSupport.h"
#include "WindowInput.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QWheelEvent>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickView>
#include <QSignalSpy>
#include <QThread>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <csignal>
#include <memory>

using namespace vantrel;

namespace {

using test::qpath;

// A pane made the way the views make it: its command starts once it is complete.
struct RunningPane {
    QQmlEngine engine;
    std::unique_ptr<TerminalPane> pane;
    std::unique_ptr<QSignalSpy> exits;
    bool exitOnMainThread = false;
    int exitCount = 0;

    RunningPane(const QString& program, const QStringList& arguments) {
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&engine);
        component.setData("import Vantrel\nTerminalPane {}", QUrl());
        QObject* made = component.beginCreate(engine.rootContext());
        EXPECT_NE(made, nullptr) << component.errorString().toStdString();
        pane.reset(qobject_cast<TerminalPane*>(made));
        pane->setProgram(program);
        pane->setArguments(arguments);
        QObject::connect(pane.get(), &TerminalPane::exited, [this] {
            ++exitCount;
            exitOnMainThread = QThread::currentThread() == QCoreApplication::instance()->thread();
        });
        exits = std::make_unique<QSignalSpy>(pane.get(), &TerminalPane::exited);
        component.completeCreate();
    }
    // The status the command ended with; invalid for none.
    QVariant waitForExit(int ms = 20000) {
        if (exits->isEmpty() && !exits->wait(ms)) return QStringLiteral("timed out");
        return exits->at(0).at(0);
    }
    bool screenShows(const QString& text, int ms = 10000) {
        return QTest::qWaitFor([&] { return pane->screenText().contains(text); }, ms);
    }
    void type(const QString& text) {
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(pane.get(), &press);
        }
    }
    void key(int key) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(pane.get(), &press);
    }
};

// Sets an environment variable while it lives.
struct EnvironmentValue {
    QByteArray name, previous;
    bool had;
    EnvironmentValue(const char* n, const QByteArray& value) : name(n), previous(qgetenv(n)), had(qEnvironmentVariableIsSet(n)) {
        qputenv(n, value);
    }
    ~EnvironmentValue() {
        if (had) qputenv(name.constData(), previous);
        else qunsetenv(name.constData());
    }
};

} // namespace

TEST(TerminalPane, ReportsTheExitStatusOnceOnTheMainThread) {
    const std::vector<std::pair<QStringList, QVariant>> cases{
        {{"-c", "exit 0"}, 0},
        {{"-c", "exit 3"}, 3},
        {{"-c", "echo done; exit 42"}, 42},
        // Ended by a signal: the terminal reports no status.
        {{"-c", "kill -9 $$"}, QVariant()},
    };
    for (const auto& [arguments, expected] : cases) {
        RunningPane pane("/bin/sh", arguments);
        const QVariant status = pane.waitForExit();
        EXPECT_EQ(status, expected) << arguments.join(' ').toStdString();
        EXPECT_EQ(status.isValid(), expected.isValid());
        QTest::qWait(50);
        EXPECT_EQ(pane.exitCount, 1);
        EXPECT_TRUE(pane.exitOnMainThread);
        EXPECT_FALSE(pane.pane->running());
    }
}

TEST(TerminalPane, AProgramThatCannotStartReportsMinusOne) {
    test::TemporaryFolder folder;
    test::writeFile(folder / "not-executable", "#!/bin/sh\necho no\n");
    for (const QString& program : {qpath(folder / "missing-tool"), qpath(folder / "not-executable"), QString()}) {
        RunningPane pane(program, {});
        EXPECT_EQ(pane.waitForExit(), -1) << program.toStdString();
        QTest::qWait(50);
        EXPECT_EQ(pane.exitCount, 1);
        // The user reads why the terminal stays empty.
        if (!program.isEmpty()) {
            EXPECT_TRUE(pane.pane->screenText().remove('\n').contains("Couldn't start " + program + ": "))
                << pane.pane->screenText().toStdString();
        }
    }
}

TEST(TerminalPane, ShowsTheCommandBeforeItRunsAndArgumentsStayWhole) {
    // One argument with spaces and shell characters arrives as one argument, unread by any shell.
    RunningPane pane("/usr/bin/printf", {"[%s]\\n", "a b; echo injected", "$HOME"});
    ASSERT_EQ(pane.waitForExit(), 0);
    const QString screen = pane.pane->screenText();
    EXPECT_TRUE(screen.startsWith("$ /usr/bin/printf '[%s]\\n' 'a b; echo injected' '$HOME'")) << screen.toStdString();
    EXPECT_TRUE(screen.contains("[a b; echo injected]")) << screen.toStdString();
    EXPECT_TRUE(screen.contains("[$HOME]")) << screen.toStdString();
    EXPECT_FALSE(screen.contains("\ninjected")) << screen.toStdString();
}

TEST(TerminalPane, KeysTypedInThePaneReachTheProgram) {
    // The command line shown before the program starts holds the prompt's
    // words too: wait for them on a line of their own, printed by the program.
    RunningPane pane("/bin/sh", {"-c", "printf 'name? '; read line; echo \"got:$line\"; exit 7"});
    ASSERT_TRUE(pane.screenShows("\nname?"));
    pane.type("héllo");
    pane.key(Qt::Key_Backspace);
    pane.type("O");
    pane.key(Qt::Key_Return);
    EXPECT_EQ(pane.waitForExit(), 7);
    EXPECT_TRUE(pane.pane->screenText().contains("got:héllO")) << pane.pane->screenText().toStdString();

    // Ctrl+C interrupts a program that waits.
    RunningPane waiting("/bin/sh", {"-c", "echo ready; sleep 30"});
    // Only once the program has printed does the terminal have a foreground
    // process group to interrupt; a Ctrl+C before that is dropped.
    ASSERT_TRUE(waiting.screenShows("\nready"));
    QKeyEvent interrupt(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier, QStringLiteral("\x03"));
    QCoreApplication::sendEvent(waiting.pane.get(), &interrupt);
    EXPECT_EQ(waiting.waitForExit(), QVariant());
}

TEST(TerminalPane, RunsInTheHomeFolderWithTheTerminalsEnvironment) {
    test::TemporaryFolder home;
    EnvironmentValue homeValue("HOME", qpath(home.path()).toUtf8());
    QProcessEnvironment base;
    base.insert("PATH", "/usr/bin:/bin");
    base.insert("NO_COLOR", "1");
    base.insert("TERM", "dumb");
    base.insert("COLORTERM", "no");
    base.insert("KEEP", "kept");
    TerminalPane::setBaseEnvironment(base);

    RunningPane pane("/bin/sh", {"-c", "pwd; echo \"T=$TERM C=$COLORTERM N=$NO_COLOR K=$KEEP P=$PATH\"; tty"});
    ASSERT_EQ(pane.waitForExit(), 0);
    TerminalPane::setBaseEnvironment(std::nullopt);
    const QString screen = pane.pane->screenText();
    EXPECT_TRUE(screen.contains("\n" + qpath(home.path()) + "\n")) << screen.toStdString();
    EXPECT_TRUE(screen.contains("T=xterm-256color C=truecolor N=1 K=kept P=/usr/bin:/bin")) << screen.toStdString();
    EXPECT_TRUE(screen.contains("/dev/pts/")) << screen.toStdString(); // a real terminal

    const QStringList entries = terminalEnvironment(base);
    EXPECT_TRUE(entries.contains("TERM=xterm-256color"));
    EXPECT_TRUE(entries.contains("COLORTERM=truecolor"));
    EXPECT_FALSE(entries.contains("TERM=dumb"));
    EXPECT_EQ(entries.size(), 5);
}

TEST(TerminalPane, EndsItsProgramWhenItGoesAway) {
    pid_t pid = 0;
    {
        RunningPane pane("/bin/sh", {"-c", "echo $$; trap '' TERM; sleep 60"});
        ASSERT_TRUE(pane.screenShows("\n", 10000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return pane.pane->screenText().split('\n').value(1).toInt() > 0; }, 10000));
        pid = pane.pane->screenText().split('\n').value(1).toInt();
        ASSERT_EQ(::kill(pid, 0), 0);
    }
    // Gone and reaped, even though it ignored the polite request.
    EXPECT_NE(::kill(pid, 0), 0);
}

TEST(TerminalScreen, EmulatesColoursTextAndCursor) {
    TerminalScreen screen(4, 20);
    screen.feed("plain \x1b[1;31mred\x1b[0m \x1b[38;2;1;2;3mrgb\x1b[0m\r\ncafé ✓\r\n\x1b[2Cx");
    EXPECT_EQ(screen.text(), "plain red rgb\ncafé ✓\n  x");
    EXPECT_FALSE(screen.cell(0, 0).foreground.isValid()); // the pane's own text colour
    const TerminalScreen::Cell red = screen.cell(0, 6);
    EXPECT_EQ(red.text, "r");
    EXPECT_TRUE(red.bold);
    EXPECT_GT(red.foreground.red(), 150);
    EXPECT_LT(red.foreground.green(), 60);
    EXPECT_EQ(screen.cell(0, 10).foreground, QColor(1, 2, 3));
    EXPECT_EQ(screen.cursorRow(), 2);
    EXPECT_EQ(screen.cursorCol(), 3);

    // Keys become the bytes a terminal program expects.
    QByteArray sent;
    screen.onInput = [&](const QByteArray& bytes) { sent += bytes; };
    screen.typeText("a", false, false);
    screen.typeKey(TerminalScreen::Key::enter, false, false, false);
    screen.typeKey(TerminalScreen::Key::up, false, false, false);
    screen.typeText("c", false, true);
    EXPECT_EQ(sent, QByteArray("a\r\x1b[A\x03"));

    screen.resize(2, 5);
    EXPECT_EQ(screen.rows(), 2);
    EXPECT_EQ(screen.cols(), 5);
}

// A pane that opens small and grows (it slides open while the program
// starts) shows again the command's first lines that had scrolled off.
TEST(TerminalScreen, GrowingTallerBringsBackWhatScrolledOffTheTop) {
    TerminalScreen screen(2, 20);
    screen.feed("$ npm install\r\n\x1b[32mfetching\x1b[0m\r\nadded 1 package");
    EXPECT_EQ(screen.text(), "fetching\nadded 1 package");
    const std::int64_t top = screen.screenTop();

    screen.resize(5, 20);
    EXPECT_EQ(screen.text(), "$ npm install\nfetching\nadded 1 package");
    EXPECT_EQ(screen.screenTop(), top - 1);
    EXPECT_EQ(screen.firstLine(), screen.screenTop());
    EXPECT_TRUE(screen.cell(1, 0).foreground.isValid()); // the colours came back too
    EXPECT_FALSE(screen.cell(0, 18).background.isValid());
    // The cursor moved down with its line: output goes on below it.
    EXPECT_EQ(screen.cursorRow(), 2);
    screen.feed("\r\ndone");
    EXPECT_EQ(screen.text(), "$ npm install\nfetching\nadded 1 package\ndone");

    // Shrinking again keeps the top lines in the history, in order.
    screen.resize(2, 20);
    EXPECT_EQ(screen.text(), "added 1 package\ndone");
    EXPECT_EQ(screen.columnsOf(screen.firstLine()).trimmed(), "$ npm install");
}

TEST(TerminalPane, ShowsItsCommandsTextInItsColoursAndFont) {
    const QString family = TerminalPane::fontFamily();
    if (QFontDatabase::families().contains("JetBrains Mono"))
        EXPECT_EQ(family, "JetBrains Mono");
    else
        EXPECT_EQ(family, QFontDatabase::systemFont(QFontDatabase::FixedFont).family());

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQuickView view(&engine, nullptr);
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.resize(560, 170);
    view.setInitialProperties({{"program", "/bin/sh"},
                               {"arguments", QStringList{"-c", "printf 'Installing \\033[32mdone\\033[0m\\n'; sleep 30"}}});
    view.setSource(QUrl(QStringLiteral("qrc:/Vantrel/qml/terminal/TerminalFrame.qml")));
    ASSERT_EQ(view.status(), QQuickView::Ready) << view.errors().value(0).toString().toStdString();
    auto* pane = view.rootObject()->findChild<TerminalPane*>("terminalPane");
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->backgroundColor(), QColor("#0B0C0E"));
    EXPECT_EQ(pane->textColor(), QColor("#D7DADF"));
    EXPECT_EQ(pane->caretColor(), QColor("#3DDC97"));
    EXPECT_EQ(pane->selectionColor(), QColor("#1D3A2E"));
    pane->setDark(false);
    EXPECT_EQ(pane->backgroundColor(), QColor("#F9F9F9"));
    EXPECT_EQ(pane->textColor(), QColor("#202020"));
    EXPECT_EQ(pane->caretColor(), QColor("#111113"));
    EXPECT_EQ(pane->selectionColor(), QColor("#E0E0E0"));
    pane->setDark(true);

    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane->screenText().contains("done"); }, 10000));
    QTest::qWait(100);
    const QImage image = view.grabWindow();
    const std::filesystem::path grabs = test::binFolder().parent_path() / "grabs";
    std::filesystem::create_directories(grabs);
    ASSERT_TRUE(image.save(qpath(grabs / "terminal-pane.png")));
    EXPECT_EQ(image.pixelColor(40, image.height() - 30), QColor("#0B0C0E"));
    int green = 0, light = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            green += c.green() > 120 && c.red() < 100 && c.blue() < 100;
            light += c.red() > 150 && c.green() > 150 && c.blue() > 150;
        }
    EXPECT_GT(green, 10);  // "done" in the program's green
    EXPECT_GT(light, 50);  // the command line and text in the pane's text colour
}

namespace {

// A terminal frame in a window, driven through the window as a user does.
struct WindowedTerminal {
    QQmlEngine engine;
    QQuickView view{&engine, nullptr};
    TerminalPane* pane = nullptr;

    WindowedTerminal(const QString& program, const QStringList& arguments) {
        engine.addImportPath(QStringLiteral("qrc:/"));
        view.setResizeMode(QQuickView::SizeRootObjectToView);
        view.resize(520, 300);
        view.setInitialProperties({{"program", program}, {"arguments", arguments}});
        view.setSource(QUrl(QStringLiteral("qrc:/Vantrel/qml/terminal/TerminalFrame.qml")));
        EXPECT_EQ(view.status(), QQuickView::Ready) << view.errors().value(0).toString().toStdString();
        pane = view.rootObject()->findChild<TerminalPane*>("terminalPane");
        view.show();
        view.requestActivate();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&view));
    }
    // The middle of a cell on view, in the pane's coordinates.
    QPointF cellCentre(int row, int col) const { return pane->cellRect(row, col).center(); }
    // The last row on view that holds `text` (the command line shown first
    // may hold it too), and its column; (-1, -1) when none does.
    std::pair<int, int> find(const QString& text) const {
        const QStringList rows = pane->shownText().split('\n');
        for (int row = int(rows.size()) - 1; row >= 0; --row)
            if (const int col = int(rows[row].indexOf(text)); col >= 0) return {row, col};
        return {-1, -1};
    }
    void wheel(int notches) {
        const QPointF at = pane->mapToScene({pane->width() / 2, pane->height() / 2});
        QWheelEvent event(at, view.mapToGlobal(at.toPoint()), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&view, &event);
    }
};

} // namespace

TEST(TerminalPane, KeepsWhatScrolledAwayAndTheWheelBringsItBack) {
    WindowedTerminal shown("/bin/sh", {"-c", "i=1; while [ $i -le 500 ]; do echo \"line $i\"; i=$((i+1)); done; sleep 30"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.pane->screenText().contains("line 500"); }, 20000));
    EXPECT_EQ(shown.pane->scrolledBack(), 0);

    // Up until nothing more comes: the command line and the first line are back.
    int before = -1;
    for (int notch = 0; notch < 400 && shown.pane->scrolledBack() != before; ++notch) {
        before = shown.pane->scrolledBack();
        shown.wheel(1);
    }
    const QStringList top = shown.pane->shownText().split('\n');
    EXPECT_TRUE(top.value(0).startsWith("$ /bin/sh -c")) << top.value(0).toStdString();
    EXPECT_TRUE(top.contains("line 1")) << top.join('\n').toStdString();
    EXPECT_GT(shown.pane->scrolledBack(), 480);

    // Down again to the live screen.
    for (int notch = 0; notch < 400 && shown.pane->scrolledBack() > 0; ++notch) shown.wheel(-1);
    EXPECT_EQ(shown.pane->scrolledBack(), 0);
    EXPECT_TRUE(shown.pane->shownText().contains("line 500"));
}

TEST(TerminalPane, SelectedTextIsCopiedAndPastedTextReachesTheProgram) {
    // A sign-in address too long for one row, and a code, as the tools print them.
    const QString address = "https://login.example.test/oauth/authorize?code=true&client_id=9d1c250a-e61b-44d9-88ed-"
                            "5944d1962f5e&state=Zm9vYmFy";
    // Address and code come as arguments, so the command line shown above the output
    // never reads "Open: https" or "Code: ABCD".
    WindowedTerminal shown("/bin/sh", {"-c", "echo \"Open: $1\"; echo \"Code: $2\"; "
                                             "read line; echo \"got:$line\"; sleep 30",
                                       "sh", address, "ABCD-1234"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.find("Code: ABCD-1234").first >= 0; }, 10000));
    QQuickWindow* window = &shown.view;

    // Dragging over the code selects it; Ctrl+Shift+C copies it, and Ctrl+C never reaches the program.
    const auto [row, col] = shown.find("ABCD-1234");
    test::hands::drag(window, shown.pane, shown.cellCentre(row, col), shown.cellCentre(row, col + 8));
    EXPECT_EQ(shown.pane->selectedText(), "ABCD-1234");
    QGuiApplication::clipboard()->clear();
    test::hands::press(window, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "ABCD-1234");
    EXPECT_TRUE(shown.pane->running());

    // A selection over the wrapped address copies it as one line.
    const auto [openRow, openCol] = shown.find("Open: https");
    const QRectF firstCell = shown.pane->cellRect(0, 0);
    const int lastCol = int((shown.pane->width() - 2 * firstCell.x()) / firstCell.width()) - 1;
    test::hands::drag(window, shown.pane, shown.cellCentre(openRow, openCol + 6), shown.cellCentre(row - 1, lastCol));
    EXPECT_EQ(shown.pane->selectedText(), address);

    // The menu's Copy and Paste, then Ctrl+Shift+V: the pasted text reaches the program as typed.
    test::hands::clickAt(window, shown.pane, shown.cellCentre(row, 2), {}, Qt::RightButton);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        auto* copyRow = shown.view.rootObject()->findChild<QQuickItem*>("terminalPaste");
        return copyRow && copyRow->isVisible();
    }, 5000));
    QGuiApplication::clipboard()->setText("pasted words");
    test::hands::click(window, shown.view.rootObject()->findChild<QQuickItem*>("terminalPaste"));
    QGuiApplication::clipboard()->setText(" and more");
    test::hands::clickAt(window, shown.pane, shown.cellCentre(row, 2)); // back to the pane
    test::hands::press(window, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    test::hands::press(window, Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown.pane->screenText().contains("got:pasted words and more"); }, 10000))
        << shown.pane->screenText().toStdString();
}

TEST(TerminalPane, CtrlClickOpensAWebAddressInTheBrowserAndNothingElse) {
    std::vector<QUrl> opened;
    TerminalPane::setAddressOpener([&](const QUrl& url) { opened.push_back(url); });
    const QString address = "https://login.example.test/oauth/authorize?client_id=9d1c250a-e61b-44d9-88ed-5944d1962f5e"
                            "&redirect_uri=https%3A%2F%2Fconsole.example.test%2Fcallback";
    WindowedTerminal shown("/bin/sh", {"-c", "echo 'Visit " + address + ".'; echo 'file:///etc/passwd'; sleep 30"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.find("file:///etc/passwd").first >= 0; }, 10000));
    QQuickWindow* window = &shown.view;
    const auto [fileRow, fileCol] = shown.find("file:///etc/passwd");
    const int visitRow = shown.find("Visit https").first;
    ASSERT_LT(visitRow + 1, fileRow); // the address takes more than one row

    struct Case {
        const char* name;
        QPointF at;
        Qt::KeyboardModifiers modifiers;
        std::vector<QUrl> opened;
    };
    const std::vector<Case> cases{
        {"plain click on the address", shown.cellCentre(visitRow, 10), Qt::NoModifier, {}},
        // The address wraps: a Ctrl+click on any of its rows opens the whole of it, without the full stop.
        {"Ctrl+click on its first row", shown.cellCentre(visitRow, 10), Qt::ControlModifier, {QUrl(address)}},
        {"Ctrl+click on a wrapped row", shown.cellCentre(visitRow + 1, 0), Qt::ControlModifier, {QUrl(address)}},
        {"Ctrl+click before the address", shown.cellCentre(visitRow, 2), Qt::ControlModifier, {}},
        {"Ctrl+click on a file address", shown.cellCentre(fileRow, fileCol + 3), Qt::ControlModifier, {}},
    };
    for (const Case& c : cases) {
        opened.clear();
        test::hands::clickAt(window, shown.pane, c.at, c.modifiers);
        EXPECT_EQ(opened, c.opened) << c.name;
    }
    TerminalPane::setAddressOpener({});
}
