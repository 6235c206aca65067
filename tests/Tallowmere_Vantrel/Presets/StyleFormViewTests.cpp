// The style form on screen beside its preview of a real clip: template tiles
// change the previewed still and the style, marks show and reset, each tool
// shows its group, and the form as it looks.

#include "StyleEpisode.h"

#include "Model/Preset.h"
#include "StyleForm/StyleFormModel.h"
#include "StyleForm/StylePreview.h"

#include <QQmlEngine>
#include <QQuickView>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace vantrel;
using vantrel::test::childNamed;
using vantrel::test::qpath;

namespace {

// A QML scene that puts the StyleForm in a scrolling column beside a StylePreviewView. The host's
// folder and clipId feed the preview, and the preview's styleJson follows the form model, so a
// style change made through the form reaches the preview.
const char* formHost = R"(
import QtQuick
import Vantrel
Rectangle {
    id: host
    color: Theme.bgPanel
    property string folder: ""
    property string clipId: ""
    readonly property StyleFormModel form: formModel
    StyleFormModel { id: formModel; objectName: "formModel" }
    Flickable {
        x: 16; y: 16; width: 320; height: parent.height - 32
        contentHeight: styleForm.implicitHeight
        StyleForm { id: styleForm; objectName: "styleForm"; width: 320; form: formModel }
    }
    StylePreviewView {
        objectName: "previewView"
        x: 360; y: 16; width: 300; height: 534
        folder: host.folder
        clipId: host.clipId
        styleJson: formModel.styleJson
    }
}
)";

// Owns the temporary folder, the engine and the view for one test. show must succeed before form,
// preview, item or click are used.
struct FormScreen {
    test::TemporaryFolder place;
    QQmlEngine engine;
    std::unique_ptr<QQuickView> view;
    StyleFormModel* form = nullptr;
    StylePreview* preview = nullptr;

    // Writes the host QML into the temporary folder and loads it from there, with qrc:/ added as
    // an import path.
    void show(const QString& folder = {}, const QString& clip = {}, int height = 1100) {
        test::writeFile(place / "FormHost.qml", formHost);
        engine.addImportPath(QStringLiteral("qrc:/"));
        view = std::make_unique<QQuickView>(&engine, nullptr);
        view->setResizeMode(QQuickView::SizeRootObjectToView);
        view->resize(680, height);
        // Initial properties only take effect when set before setSource, so the preview starts
        // with the given folder and clip.
        view->setInitialProperties({{"folder", folder}, {"clipId", clip}});
        view->setSource(QUrl::fromLocalFile(qpath(place / "FormHost.qml")));
        // An ASSERT here only returns from show, so after a failed load, form and preview stay
        // null.
        ASSERT_EQ(view->status(), QQuickView::Ready) << view->errors().value(0).toString().toStdString();
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        form = view->rootObject()->property("form").value<StyleFormModel*>();
        ASSERT_NE(form, nullptr);
        // The preview object is found by the object name stylePreview anywhere under the root.
        preview = qobject_cast<StylePreview*>(childNamed(view->rootObject(), "stylePreview"));
        ASSERT_NE(preview, nullptr);
    }
    // The view is destroyed first, then StylePreview::waitForDraws is called, all before members
    // such as the temporary folder are destroyed.
    ~FormScreen() {
        view.reset();
        StylePreview::waitForDraws();
    }
    QQuickItem* item(const char* name) const { return childNamed(view->rootObject(), name); }
    void click(const char* name) {
        QQuickItem* target = item(name);
        ASSERT_NE(target, nullptr) << name;
        // The item's centre is mapped to scene coordinates, which is where QTest delivers the
        // click on the window.
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(view.get(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    }
    // Waits for a still delivered after `before`, then for the view to settle.
    bool stillAfter(int before) {
        // delivered counts the stills the preview has handed over. The wait ends once that count
        // passes before, or gives up after 30 seconds.
        return QTest::qWaitFor([&] { return preview->delivered() > before; }, 30000);
    }
};

} // namespace

TEST(StyleFormView, PickingACaptionTemplateChangesThePreviewedStillAndTheStyle) {
    FormScreen screen;
    const auto folder = test::writeStyleEpisode(screen.place / "Episodes", "Talk", "2026-03-01T10:00:00Z", {{"c01", 80}});
    screen.show(qpath(folder), "c01");
    screen.form->setStyle(Preset::bold().style);
    screen.form->setBase(Preset::bold().style);
    // No still has been delivered before this point, so this waits for the first one after the
    // style and base are set.
    ASSERT_TRUE(screen.stillAfter(0));
    ASSERT_TRUE(screen.preview->hasImage());
    const QImage bold = screen.preview->image();
    EXPECT_FALSE(screen.item("previewPlaceholder")->isVisible());
    EXPECT_FALSE(screen.item("changedMark")->isVisible());

    // The count is taken before the click, so only a still delivered after the template change
    // satisfies the wait below.
    const int before = screen.preview->delivered();
    screen.click("tile_minimal");
    EXPECT_EQ(screen.form->style().captions.templateKind, CaptionStyle::Template::minimal);
    EXPECT_FALSE(screen.form->style().captions.uppercase);
    ASSERT_TRUE(screen.stillAfter(before));
    const QImage minimal = screen.preview->image();
    ASSERT_EQ(minimal.size(), bold.size());
    // More than 200 noticeably different pixels shows that the still's content changed, not merely
    // that it was delivered again.
    EXPECT_GT(test::differingPixels(bold, minimal), 200);

    // The style section is marked, the others are not, and the grab shows it.
    EXPECT_TRUE(screen.item("section_captions.style")->findChild<QQuickItem*>("changedMark")->isVisible());
    EXPECT_FALSE(screen.item("section_captions.size")->findChild<QQuickItem*>("changedMark")->isVisible());
    // A short pause before the grab, so the window is captured after the marks have updated.
    QTest::qWait(50);
    ASSERT_TRUE(screen.view->grabWindow().save(qpath(screen.place / "style-form.png")));
    // A second copy of the grab is saved only when VANTREL_KEEP_GRABS names a folder.
    if (!qEnvironmentVariableIsEmpty("VANTREL_KEEP_GRABS"))
        screen.view->grabWindow().save(qEnvironmentVariable("VANTREL_KEEP_GRABS") + "/style-form.png");

    // Its reset puts the template back and the mark goes.
    screen.click("resetLink");
    EXPECT_EQ(screen.form->style().captions.templateKind, CaptionStyle::Template::bold);
    EXPECT_FALSE(screen.item("section_captions.style")->findChild<QQuickItem*>("changedMark")->isVisible());
}

TEST(StyleFormView, WithoutAClipThePreviewSaysPreview) {
    FormScreen screen;
    screen.show();
    screen.form->setStyle(Preset::clean().style);
    // The pause, the finished draws and the processed events give any stray still time to arrive
    // before the check that none did.
    QTest::qWait(400);
    StylePreview::waitForDraws();
    QCoreApplication::processEvents();
    EXPECT_FALSE(screen.preview->hasImage());
    EXPECT_TRUE(screen.item("previewPlaceholder")->isVisible());
}

TEST(StyleFormView, EachToolShowsItsSections) {
    FormScreen screen;
    screen.show();
    Style style = Preset::bold().style;
    screen.form->setStyle(style);
    const struct {
        const char* tool;
        const char* shown;
        const char* absent;
    } cases[] = {{"hook", "section_hook.look", "section_captions.style"},
                 {"layout", "section_layout.framing", "section_hook.look"},
                 {"brand", "section_brand.logo", "section_layout.framing"},
                 {"cleanup", "section_cleanup.bleeped", "section_brand.logo"},
                 {"ask", "section_captions.style", "section_cleanup.bleeped"}};
    for (const auto& c : cases) {
        screen.form->setToolText(c.tool);
        QCoreApplication::processEvents();
        ASSERT_NE(screen.item(c.shown), nullptr) << c.tool;
        EXPECT_TRUE(screen.item(c.shown)->isVisible()) << c.tool;
        // An absent section may not exist at all, so a null item passes as well as a hidden one.
        EXPECT_FALSE(screen.item(c.absent) && screen.item(c.absent)->isVisible()) << c.tool;
    }
    // Without a logo file the brand group shows the file row alone, then the bumpers.
    screen.form->setToolText("brand");
    QCoreApplication::processEvents();
    // With no logo path the position section and the show-logo switch are hidden, and the file row
    // reads None.
    EXPECT_FALSE(screen.item("section_brand.position")->isVisible());
    EXPECT_FALSE(screen.item("showLogo")->isVisible());
    EXPECT_EQ(screen.item("logoRow")->findChild<QQuickItem*>("fileName")->property("text").toString(), "None");
    // Setting any path, even one with no file behind it, shows the position section, and the row
    // shows only the file's name.
    screen.form->set("logo.path", "/brand/abc123-logo.png");
    QCoreApplication::processEvents();
    EXPECT_TRUE(screen.item("section_brand.position")->isVisible());
    EXPECT_EQ(screen.item("logoRow")->findChild<QQuickItem*>("fileName")->property("text").toString(),
              "abc123-logo.png");
}
