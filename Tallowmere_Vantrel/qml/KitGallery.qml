import QtQuick
import QtQuick.Layouts
import Vantrel

// Every kit component with sample values, for review and for the grab test.
Rectangle {
    id: gallery
    objectName: "kitGallery"
    width: 1280
    height: content.implicitHeight + 48
    color: Theme.bgWindow

    property string wellColour: "#FF6A3D"
    property string segment: "grid"
    property string tab: "clips"
    property real sliderValue: 0.6
    property var droppedUrls: []

    component Caption: Text {
        font: Theme.fontCaption
        color: Theme.textMuted
    }

    ColumnLayout {
        id: content
        x: 24
        y: 24
        width: gallery.width - 48
        spacing: 20

        WindowBar {
            objectName: "windowBar"
            path: "Episode 12 — a long conversation about making things"
            parentTitle: "Episodes"
            trailing: [
                VLButton { kind: "ghost"; size: "sm"; text: "Share" },
                MoreMenu {
                    objectName: "moreMenu"
                    label: "Episode actions"
                    items: [
                        { title: "Open", icon: "folder" },
                        { title: "Duplicate", icon: "doc.on.doc" },
                        { title: "Delete episode…", icon: "trash", destructive: true, divider: true }
                    ]
                }
            ]
        }

        RowLayout {
            spacing: 24
            Wordmark { objectName: "wordmark" }
            LogoMark { objectName: "logoLarge"; size: 64; width: 64; height: 64; color: Theme.accent }
            LogoMark { size: 16; width: 16; height: 16; color: Theme.textPrimary }
            PageHead {
                Layout.fillWidth: true
                title: "Episodes"
                subtitle: "12 episodes · 4.2 GB on this computer"
                trailing: [ VLButton { kind: "primary"; text: "Import video"; symbol: "plus" } ]
            }
        }

        // Buttons in every kind and size.
        RowLayout {
            spacing: 10
            VLButton { objectName: "primaryButton"; kind: "primary"; size: "md"; text: "Primary" }
            VLButton { objectName: "secondaryButton"; kind: "secondary"; size: "md"; text: "Secondary" }
            VLButton { kind: "ghost"; size: "md"; text: "Ghost" }
            VLButton { objectName: "dangerButton"; kind: "danger"; size: "md"; text: "Delete"; symbol: "trash" }
            VLButton { kind: "primary"; size: "sm"; text: "Small" }
            VLButton { kind: "secondary"; size: "lg"; text: "Large"; symbol: "arrow.up" }
            VLButton { objectName: "iconButton"; kind: "secondary"; size: "sm"; iconOnly: true; symbol: "ellipsis" }
            VLButton { kind: "primary"; size: "md"; text: "Disabled"; enabled: false }
            VLButton { kind: "secondary"; block: true; text: "Full width" }
        }

        // Status and progress.
        RowLayout {
            spacing: 10
            StatusChip { objectName: "chipReady"; text: "Ready"; tone: Tone.Ready }
            StatusChip { text: "Scheduled"; tone: Tone.Scheduled }
            StatusChip { objectName: "chipWorking"; text: "Finding clips"; tone: Tone.Working }
            StatusChip { text: "Waiting"; tone: Tone.Waiting }
            StatusChip { text: "Limit"; tone: Tone.Limit }
            StatusChip { objectName: "chipError"; text: "Needs attention"; tone: Tone.Error }
            StatusChip { text: "Draft"; tone: Tone.Neutral }
            StatusChip { text: "Plain"; tone: Tone.Ready; plain: true }
            StatusDot { tone: Tone.Ready; label: "Ready" }
            StatusDot { tone: Tone.Error; label: "Error" }
            Spinner { size: 14; line: 2 }
            HookScore { objectName: "hookScore"; score: 87 }
            Rectangle {
                width: 150; height: 40; color: Theme.bgRaised; radius: 6
                HookScore { anchors.centerIn: parent; score: 64; overVideo: true }
            }
            Rectangle {
                width: 110; height: 40; color: Theme.bgRaised; radius: 6
                OverlayChip { objectName: "overlayChip"; anchors.centerIn: parent; symbol: "film"; text: "1:05"; mono: true }
            }
            VLProgressBar { objectName: "progress"; Layout.preferredWidth: 160; value: 0.42 }
        }

        // Fields and selects.
        RowLayout {
            spacing: 16
            ColumnLayout {
                spacing: 0
                FieldLabel { text: "Title"; optional: true }
                VLTextField { objectName: "textField"; Layout.preferredWidth: 220; text: "Episode 12" }
                HelpText { Layout.preferredWidth: 220; text: "Shown on the episode card."; kind: "normal" }
            }
            ColumnLayout {
                spacing: 0
                FieldLabel { text: "Colour" }
                VLTextField { objectName: "invalidField"; Layout.preferredWidth: 160; mono: true; small: true; invalid: true; text: "12345" }
                HelpText { Layout.preferredWidth: 160; text: "Not a colour."; kind: "error" }
            }
            SearchField { objectName: "searchField"; Layout.preferredWidth: 240; placeholder: "Search episodes"; text: "interview" }
            VLSelect {
                objectName: "select"
                selectWidth: 150
                symbol: "arrow.up.arrow.down"
                options: [ { value: "newest", title: "Newest first" }, { value: "oldest", title: "Oldest first" } ]
                property string order: "newest"
                selection: order
                onSelected: value => order = value
            }
            VLSelect { selectWidth: 140; small: true; options: [ { value: 1, title: "One" } ]; selection: 1 }
        }

        // Switches, checkboxes, chips in a flow.
        RowLayout {
            spacing: 24
            VLSwitchRow {
                Layout.preferredWidth: 240
                checked: true
                Text { text: "Send crash reports"; font: Theme.fontBody; color: Theme.textPrimary }
            }
            SwitchKnob { objectName: "switchOn"; on: true }
            SwitchKnob { on: false }
            VLCheckbox { objectName: "checkbox"; checked: true; text: "Burn in captions" }
            VLCheckbox { checked: false; text: "Export SRT" }
            RadioMark { on: true }
            RadioMark { on: false }
            FlowLayout {
                objectName: "flow"
                Layout.preferredWidth: 360
                Layout.preferredHeight: implicitHeight
                spacing: 8
                lineSpacing: 8
                ChipToggle { objectName: "chipOn"; on: true; text: "9:16"; symbol: "rectangle.portrait" }
                ChipToggle { on: false; text: "1:1" }
                ChipToggle { on: false; text: "4:5" }
                ChipToggle { on: false; text: "16:9" }
                TagChip { text: "podcast"; remove: function() {} }
                TagChip { text: "interview" }
                TagChip { text: "long-form"; remove: function() {} }
            }
        }

        // Cards, groups, banners.
        RowLayout {
            spacing: 16
            Layout.fillWidth: true
            ColumnLayout {
                Layout.preferredWidth: 400
                spacing: 12
                SectionHead { title: "Rendering"; detail: "How clips are made on this computer." }
                SettingsGroup {
                    objectName: "settingsGroup"
                    Layout.preferredWidth: 400
                    SettingsRow {
                        title: "Clips at once"
                        detail: "2"
                        mono: true
                        trailing: [ SwitchKnob { on: true } ]
                    }
                    SettingsRow {
                        title: "Episodes folder"
                        detail: "/home/user/Videos/Vantrel"
                        leading: [ BadgeIcon { symbol: "folder"; size: 28 } ]
                        trailing: [ VLButton { kind: "secondary"; size: "sm"; text: "Change" } ]
                    }
                    SettingsRow { title: "Agent"; leading: [ BadgeIcon { objectName: "badge"; letter: "C"; ember: true; size: 28 } ] }
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 10
                Card {
                    objectName: "card"
                    Layout.fillWidth: true
                    Text { text: "A card holds grouped content."; font: Theme.fontBody; color: Theme.textSecondary }
                }
                Banner { kind: "info"; title: "Tip"; text: "Drop a long video on the library to start." }
                Banner {
                    objectName: "bannerError"
                    kind: "error"
                    text: "The engine stopped. Check the video and try again."
                    VLButton { kind: "secondary"; size: "sm"; text: "Retry" }
                }
                Banner { objectName: "bannerLimit"; kind: "limit"; title: "Usage limit"; text: "The agent can work again at 14:00." }
                Banner { kind: "neutral"; text: "Nothing scheduled." }
            }
        }

        // Steps, segmented control, tabs, slider.
        RowLayout {
            spacing: 18
            StepMark { stepState: "todo"; number: 1 }
            StepMark { stepState: "active" }
            StepMark { objectName: "stepDone"; stepState: "done" }
            StepMark { objectName: "stepFail"; stepState: "fail" }
            StepMark { stepState: "paused" }
            Stepper4 { objectName: "stepper"; steps: ["Agent", "Sign in", "Folder", "Done"]; current: 1 }
            Segmented {
                objectName: "segmented"
                options: [ { value: "grid", label: "" }, { value: "list", label: "" } ]
                icons: ({ grid: "square.grid.2x2", list: "list.bullet" })
                selection: gallery.segment
                onSelected: value => gallery.segment = value
            }
            Segmented {
                large: true
                property int preset: 2
                options: [ { value: 1, label: "Bold" }, { value: 2, label: "Clean" }, { value: 3, label: "Minimal" } ]
                selection: preset
                onSelected: value => preset = value
            }
            VLSlider { objectName: "slider"; Layout.preferredWidth: 180; value: gallery.sliderValue; lower: 0; upper: 1; step: 0.05; onMoved: (value) => gallery.sliderValue = value }
        }

        VLTabBar {
            objectName: "tabBar"
            tabs: [ { value: "clips", title: "Clips", badge: "12" }, { value: "style", title: "Style" },
                    { value: "writing", title: "Writing" }, { value: "schedule", title: "Schedule", badge: "3" } ]
            selection: gallery.tab
            onSelected: value => gallery.tab = value
        }

        RowLayout {
            spacing: 16
            PromptBar {
                objectName: "promptBar"
                Layout.preferredWidth: 520
                placeholder: "Ask for changes in plain words"
                agentName: "Claude"
            }
            PromptBar {
                Layout.preferredWidth: 420
                tall: true
                working: true
                stop: function() {}
                text: "Make the hooks shorter and punchier."
                agentName: "Codex"
            }
            AgentTag { name: "Claude" }
        }

        DropArea {
            id: dropTarget
            objectName: "dropTarget"
            Layout.fillWidth: true
            Layout.preferredHeight: dropZone.implicitHeight
            keys: ["text/uri-list"]
            onDropped: drop => {
                if (drop.hasUrls) {
                    gallery.droppedUrls = drop.urls
                    drop.acceptProposedAction()
                }
            }
            DropZone {
                id: dropZone
                objectName: "dropZone"
                anchors.fill: parent
                title: "Drop a long video to start an episode"
                hint: "Interviews, podcasts and streams work best. The video stays on this computer."
                over: dropTarget.containsDrag
                horizontal: true
                trailing: [ VLButton { kind: "secondary"; text: "Choose a file" } ]
            }
        }

        RowLayout {
            spacing: 16
            Layout.fillWidth: true
            DropZone {
                objectName: "dropZoneOver"
                Layout.fillWidth: false
                Layout.preferredWidth: 380
                title: "Drop here"
                hint: "A vertical block, highlighted."
                over: true
                horizontal: false
                trailing: [ VLButton { kind: "primary"; size: "sm"; text: "Choose a file" } ]
            }
            ColumnLayout {
                spacing: 10
                Caption { text: "Colour well" }
                RowLayout {
                    spacing: 10
                    ColorWell { objectName: "colorWell"; hex: gallery.wellColour; selected: true; onEdited: hex => gallery.wellColour = hex }
                    ColorWell { hex: "#2DD4BF" }
                    ColorWell { hex: "#FFFFFF" }
                }
                Caption { text: Kit.durationLabel(3661) + " · " + Kit.dayMonthLabel(new Date(2026, 2, 5, 12)) }
                SectionLabel { text: "Recent episodes" }
            }
            VLColorPicker { objectName: "colorPicker"; hex: "#4DA3FF" }
        }

        VLPage {
            Layout.preferredHeight: 120
            narrow: true
            topSpace: 8
            Text { text: "A narrow page keeps its text in a reading column."; font: Theme.fontBody; color: Theme.textSecondary }
            Divider1 { Layout.fillWidth: true; Layout.topMargin: 8 }
        }
    }
}
