// The scripted runs' window work: numbered pictures of every visible window,
// the counter that goes on when nothing is visible, the input monitor's
// lines, and the log that reaches only standard error when its file is gone.

#include "QtPath.h"
#include "Harness/EndToEndWindows.h"
#include "Terminal/TerminalPane.h"

#include "TestSupport.h"

#include <QFile>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <gtest/gtest.h>

using namespace vantrel;

namespace {

using test::qpath;

// Opens a 320x200 view with the given title and background colour and expects it to be exposed
// before returning. The caller owns the view, so the window goes away when the pointer leaves
// scope at the end of the test.
std::unique_ptr<QQuickView> window(const QString& title, const QColor& colour) {
    auto view = std::make_unique<QQuickView>();
    view->setTitle(title);
    view->setColor(colour);
    view->resize(320, 200);
    view->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    return view;
}

// Keeps each non-empty line from its second space-separated field to the end, so the leading time
// word is dropped and spaces inside the text stay. A file that can't be opened gives an empty
// list.
QStringList logTexts(const QString& file) {
    QFile log(file);
    if (!log.open(QIODevice::ReadOnly)) return {};
    QStringList texts;
    for (const QString& line : QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts))
        texts << line.section(' ', 1);
    return texts;
}

TEST(EndToEndScreenshots, EveryVisibleWindowUnderOneNumber) {
    test::TemporaryFolder folder;
    const QString output = qpath(folder.path());
    EndToEndLog log(output + "/run.log");
    log.start();
    auto first = window("first", Qt::red);
    auto second = window("second", Qt::blue);

    // The test expects the counter to rise once per call, with the new value naming the files: 6
    // becomes 7, giving 07-done.png, and the second window gets 07-done-1.png under the same
    // number.
    int counter = 6;
    // The check is at least two, not exactly two, because windows other than these two may also be
    // visible.
    EXPECT_GE(EndToEndWindows::screenshot("done", counter, output, log), 2);
    EXPECT_EQ(counter, 7);
    EXPECT_TRUE(QFile::exists(output + "/07-done.png"));
    EXPECT_TRUE(QFile::exists(output + "/07-done-1.png"));
    // Neither plain view holds a TerminalPane.
    EXPECT_FALSE(EndToEndWindows::terminalOnScreen());

    // Nothing visible: nothing written, and the number is used up all the same.
    first->hide();
    second->hide();
    // The file check runs only when nothing was written, because another window may still be
    // visible.
    const int written = EndToEndWindows::screenshot("hidden", counter, output, log);
    EXPECT_EQ(counter, 8);
    if (written == 0) {
        EXPECT_FALSE(QFile::exists(output + "/08-hidden.png"));
    }
}

TEST(EndToEndScreenshots, ATerminalLeftOnScreenIsNoted) {
    test::TemporaryFolder folder;
    const QString output = qpath(folder.path());
    EndToEndLog log(output + "/run.log");
    log.start();
    auto view = window("terminal", Qt::black);
    // The holder hangs off the view's content item and the pane off the holder, so the view's item
    // tree owns both.
    auto* holder = new QQuickItem(view->contentItem());
    auto* pane = new TerminalPane(holder);
    pane->setSize({200, 80});
    EXPECT_TRUE(EndToEndWindows::terminalOnScreen());
    int counter = 0;
    EndToEndWindows::screenshot("sign-in", counter, output, log);
    // Exactly one line is expected: start() writes nothing itself, and the note names the
    // screenshot's label.
    EXPECT_EQ(logTexts(output + "/run.log"), QStringList{"A terminal is on screen at sign-in"});

    // A terminal inside a hidden item is not on screen.
    holder->setVisible(false);
    // Hiding the holder is enough to hide the pane inside it, with no change to the pane itself.
    EXPECT_FALSE(EndToEndWindows::terminalOnScreen());
}

TEST(EndToEndInput, KeysAreLoggedByCodeAndClicksByWindow) {
    test::TemporaryFolder folder;
    const QString file = qpath(folder / "run.log");
    EndToEndLog log(file);
    log.start();
    EndToEndWindows::InputMonitor monitor(log);
    // The monitor is installed on the application so it sees the events of every window. It is
    // removed before the log is read so that no later events are added.
    qApp->installEventFilter(&monitor);
    auto view = window("Tallowmere Vantrel", Qt::black);
    // Keys are logged by their Qt key value: Key_A is 65 and Key_S is 83.
    QTest::keyClick(view.get(), Qt::Key_A);
    QTest::keyClick(view.get(), Qt::Key_S);
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, {10, 10});
    qApp->removeEventFilter(&monitor);

    // A click is logged with only the window title, and its position is not logged.
    const QStringList texts = logTexts(file);
    EXPECT_EQ(texts, (QStringList{"Input received: key code 65 in Tallowmere Vantrel",
                                  "Input received: key code 83 in Tallowmere Vantrel",
                                  "Input received: click in Tallowmere Vantrel"}));
}

TEST(EndToEndLogFile, LinesAppendAndAMissingFileIsNotMadeAgain) {
    test::TemporaryFolder folder;
    // The out folder doesn't exist yet, so the first start has to make it for the writes below to
    // reach the file.
    const QString file = qpath(folder / "out" / "run.log");
    EndToEndLog log(file);
    log.start();
    log.write("one");
    log.write("two");
    EXPECT_EQ(logTexts(file), (QStringList{"one", "two"}));
    // A new start empties what an earlier run left.
    log.start();
    EXPECT_TRUE(logTexts(file).isEmpty());
    QFile::remove(file);
    // Once the file is removed, a write does not create it again and the file stays absent.
    log.write("three");
    EXPECT_FALSE(QFile::exists(file));
}

} // namespace
