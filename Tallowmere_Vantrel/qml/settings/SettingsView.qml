import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import QtQuick.Layouts
import Vantrel

// The settings screen: the agents, rendering, link tools and privacy. Each
// control writes its setting at once; there is nothing to save.
Rectangle {
    id: root

    property QtObject appModel: null
    color: Theme.bgWindow
    readonly property SettingsModel model: settings

    SettingsModel {
        id: settings
        objectName: "settingsModel"
        appModel: root.appModel
    }
    // The agents are asked again each time the screen comes on screen.
    Component.onCompleted: settings.refresh()

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        WindowBar {
            path: "Settings"
        }

        VLPage {
            objectName: "settingsPage"
            narrow: true
            topSpace: 28

            PageHead {
                title: "Settings"
                subtitle: "Your AI agent, how clips render, and what stays private. Publishing accounts are in Integrations."
            }

            SectionHead {
                title: "AI agent"
                detail: "Runs on your own plan. Switch for one episode on its Import setup."
            }
            SettingsGroup {
                objectName: "agentGroup"
                Repeater {
                    // One delegate per agent, kept while its row's values change.
                    model: settings.agentRows.length
                    delegate: Column {
                        required property int index
                        readonly property var modelData: settings.agentRows[index] || ({})
                        width: parent ? parent.width : 0
                        AgentRow {
                            row: modelData
                            model: settings
                        }
                        Divider1 {
                            visible: modelRow.visible
                            width: parent.width
                        }
                        SettingsRow {
                            id: modelRow
                            objectName: "modelRow"
                            visible: modelData.state !== "notInstalled"
                            title: "Model"
                            detail: modelData.modelDetail
                            leading: Item { width: 36; height: 1 }
                            trailing: ModelPicker {
                                agent: modelData.agent
                                value: modelData.model
                                label: modelData.modelLabel
                                entries: modelData.models
                                placeholder: modelData.placeholder
                                onPicked: (value) => settings.pickModel(modelData.agent, value)
                                use: function(text) { return settings.useTypedModel(modelData.agent, text) }
                            }
                        }
                    }
                }
            }
            AgentTerminal {
                Layout.fillWidth: true
                Layout.topMargin: 12
                model: settings
            }
            HelpText {
                objectName: "agentNotice"
                Layout.topMargin: 8
                Layout.fillWidth: true
                visible: settings.notice !== ""
                text: settings.notice
                kind: "warning"
            }

            SectionHead {
                Layout.topMargin: 32
                title: "Rendering"
                detail: "Where episodes live and how fast clips render."
            }
            SettingsGroup {
                SettingsRow {
                    title: "Clips rendered at the same time"
                    detail: "More is faster but uses more memory."
                    trailing: Segmented {
                        objectName: "renderParallel"
                        options: [ { value: 1, label: "1" }, { value: 2, label: "2" }, { value: 3, label: "3" } ]
                        selection: settings.renderParallel
                        onSelected: (value) => settings.chooseRenderParallel(value)
                    }
                }
                SettingsRow {
                    objectName: "episodesRootRow"
                    title: "Episode folders"
                    detail: settings.episodesRootShown
                    mono: true
                    trailing: VLButton {
                        objectName: "changeEpisodesRoot"
                        kind: "secondary"
                        size: "sm"
                        text: "Change"
                        onClicked: root.chooseFolder(function(folder) { settings.chooseEpisodesRoot(folder) })
                    }
                }
                SettingsRow {
                    objectName: "brollRow"
                    title: "B-roll folder"
                    detail: settings.brollShown
                    mono: true
                    trailing: Row {
                        spacing: 6
                        VLButton {
                            objectName: "openBRoll"
                            kind: "secondary"
                            size: "sm"
                            text: "Open"
                            onClicked: settings.openBRollFolder()
                        }
                        VLButton {
                            objectName: "changeBRoll"
                            kind: "ghost"
                            size: "sm"
                            text: "Change"
                            onClicked: root.chooseFolder(function(folder) { settings.chooseBRollFolder(folder) })
                        }
                    }
                }
            }

            SectionHead {
                Layout.topMargin: 32
                title: "Importing from links"
                detail: "yt-dlp fetches your videos from YouTube, Vimeo and other sites, with Deno for YouTube."
            }
            SettingsGroup {
                SettingsRow {
                    objectName: "linkToolsRow"
                    title: "yt-dlp and Deno"
                    detail: settings.linkToolsInstalled
                            ? settings.toolsLine
                            : "Downloaded from GitHub the first time you import from a link, about 77 MB."
                    trailing: VLButton {
                        objectName: "removeLinkTools"
                        visible: settings.linkToolsInstalled
                        kind: "ghost"
                        size: "sm"
                        text: "Remove"
                        onClicked: settings.removeLinkTools()
                    }
                }
            }

            SectionHead {
                Layout.topMargin: 32
                title: "Privacy"
                detail: "Video, audio and renders never leave this computer. Only transcript text goes to your agent, and only scheduled clips go to your publisher."
            }
            SettingsGroup {
                SettingsRow {
                    title: "Send anonymous crash reports"
                    detail: "Off by default. No video, audio or text is ever included."
                    trailing: SwitchKnob {
                        objectName: "crashReports"
                        on: settings.crashReports
                        Accessible.name: "Send anonymous crash reports"
                        onToggle: settings.toggleCrashReports()
                    }
                }
            }

            VLButton {
                objectName: "aboutButton"
                Layout.topMargin: 24
                kind: "ghost"
                size: "md"
                text: "About Tallowmere Vantrel"
                onClicked: settings.showAbout()
            }
        }
    }

    // One chooser for both folders; `then` gets the chosen folder's URL.
    property var folderChosen: null
    function chooseFolder(then) {
        folderChosen = then
        folderDialog.open()
    }
    FolderDialog {
        id: folderDialog
        objectName: "folderDialog"
        acceptLabel: "Use this folder"
        onAccepted: if (root.folderChosen) root.folderChosen(selectedFolder)
    }
}
