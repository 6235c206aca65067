// The clip editor's stack of the episode screen: made when a clip opens in
// the editor layout, made again for another clip, let go when the editor closes.
#include "Episode/EpisodeScreenModel.h"

#include "App/AppFolders.h"
#include "App/AppModel.h"
#include "Editor/ClipEditorStack.h"
#include "Pipeline/EpisodeController.h"

namespace vantrel {

EpisodeScreenModel::~EpisodeScreenModel() = default;

void EpisodeScreenModel::updateEditor() {
    const bool wanted = controller_ && openClip_ && layout() == QStringLiteral("editor");
    if (wanted && editor_ && &editor_->controller() == controller_.data()
        && editor_->session()->clipIDText() == *openClip_)
        return;
    if (!wanted && !editor_) return;
    // The views let go of the old stack before it goes.
    std::unique_ptr<ClipEditorStack> old = std::move(editor_);
    if (old) {
        old->preview().pause();
        emit editorChanged();
        old.reset();
        // The sidebar comes back when the editor closes, whether or not it showed before.
        if (!wanted && app_) app_->setShowSidebar(true);
        if (!wanted && controller_) controller_->setEditingClip(std::nullopt);
    }
    if (wanted) {
        ClipEditorStack::Options options;
        options.automatedRun = app_ && app_->isSnapshot();
        // B-roll may also come from the user's B-roll folder, as in renders.
        if (app_) options.roots.push_back(AppFolders::brollFolder(app_->defaults()).toStdString());
        editor_ = std::make_unique<ClipEditorStack>(*controller_, openClip_->toStdString(), std::move(options));
        // A controller that goes first takes its editor with it.
        connect(controller_, &QObject::destroyed, editor_.get(), [this] {
            editor_.reset();
            emit editorChanged();
        });
        if (app_) app_->setShowSidebar(false);
        // The episode's span pass leaves this clip's spans to the editor.
        controller_->setEditingClip(openClip_);
        emit editorChanged();
    }
}

} // namespace vantrel
