import QtQuick
import QtQuick.Dialogs
import QtQuick.Layouts
import Vantrel

// The episode's logo, intro and outro (always the whole episode, no undo
// step), whether and where the logo shows (by the scope), and whether this
// clip plays the intro and outro.
ColumnLayout {
    id: root
    property ToolPanelModel model: null
    property QtObject session: null
    readonly property var brand: model ? model.brand : ({})
    property bool dropping: false
    property string message: ""

    spacing: 22

    // A chosen or dropped file brought in as a logo, intro or outro.
    function use(kind, file) {
        if (!root.model) return
        const failure = root.model.useBrandFile(kind, file)
        root.message = failure
    }
    function choose(kind) {
        chooser.kind = kind
        chooser.open()
    }
    function set(field, value) { if (root.session) root.session.setStyle(field, value) }

    PanelSection {
        objectName: "section_brand.logo"
        title: "Logo"
        note: "Whole episode"
        RowLayout {
            objectName: "logoRow"
            visible: root.brand.hasLogo === true
            Layout.fillWidth: true
            spacing: 10
            Rectangle {
                width: 44
                height: 44
                radius: 6
                color: Theme.bgControl
                border.width: 1
                border.color: Theme.lineSubtle
                Image {
                    objectName: "logoImage"
                    anchors.fill: parent
                    anchors.margins: 6
                    source: root.brand.logoUrl || ""
                    fillMode: Image.PreserveAspectFit
                    asynchronous: true
                    sourceSize.width: 64
                    sourceSize.height: 64
                }
            }
            Text {
                objectName: "logoFile"
                Layout.fillWidth: true
                text: root.brand.logoFile || ""
                textFormat: Text.PlainText
                font: Theme.fontSmall
                color: Theme.textPrimary
                elide: Text.ElideMiddle
                maximumLineCount: 1
            }
            VLButton {
                objectName: "replaceLogo"
                text: "Replace"
                kind: "secondary"
                size: "sm"
                onClicked: root.choose("logo")
            }
            VLButton {
                objectName: "removeLogo"
                symbol: "xmark"
                iconOnly: true
                kind: "ghost"
                size: "sm"
                Accessible.name: "Remove logo"
                onClicked: root.message = root.model.removeLogo()
            }
        }
        ToggleRow {
            objectName: "showLogo"
            visible: root.brand.hasLogo === true
            title: "Show the logo"
            isOn: root.brand.logoEnabled === true
            onToggled: (on) => root.set("logoEnabled", on)
        }
        Item {
            objectName: "logoDrop"
            visible: root.brand.hasLogo !== true
            Layout.fillWidth: true
            implicitHeight: dropColumn.implicitHeight + 40
            Canvas {
                id: dashes
                anchors.fill: parent
                property color stroke: root.dropping ? Theme.accent : Theme.lineHover
                property color fill: root.dropping ? Theme.accentSoft : Theme.bgSurface
                onStrokeChanged: requestPaint()
                onFillChanged: requestPaint()
                onWidthChanged: requestPaint()
                onHeightChanged: requestPaint()
                onPaint: {
                    const ctx = getContext("2d")
                    ctx.reset()
                    const r = 12, w = width - 1.5, h = height - 1.5
                    ctx.beginPath()
                    ctx.roundedRect(0.75, 0.75, w, h, r, r)
                    ctx.fillStyle = fill
                    ctx.fill()
                    if (ctx.setLineDash) ctx.setLineDash([5 / 1.5, 4 / 1.5])
                    ctx.lineWidth = 1.5
                    ctx.strokeStyle = stroke
                    ctx.stroke()
                }
            }
            ColumnLayout {
                id: dropColumn
                anchors.centerIn: parent
                spacing: 6
                Rectangle {
                    Layout.alignment: Qt.AlignHCenter
                    width: 32
                    height: 32
                    radius: 16
                    color: Theme.bgControl
                    KitIcon {
                        anchors.centerIn: parent
                        symbol: "photo.badge.plus"
                        size: 14
                        width: 14
                        height: 14
                        color: Theme.textSecondary
                    }
                }
                Text {
                    Layout.alignment: Qt.AlignHCenter
                    text: "Drop a PNG or SVG"
                    textFormat: Text.PlainText
                    font: Theme.fontBody
                    color: Theme.textPrimary
                }
                Text {
                    Layout.alignment: Qt.AlignHCenter
                    text: "Transparent background works best"
                    textFormat: Text.PlainText
                    font: Theme.fontSmall
                    color: Theme.textMuted
                }
            }
            TapHandler { onTapped: root.choose("logo") }
            HoverHandler { cursorShape: Qt.PointingHandCursor }
            DropArea {
                anchors.fill: parent
                onEntered: (drag) => {
                    drag.accepted = drag.hasUrls
                    root.dropping = drag.hasUrls
                }
                onExited: root.dropping = false
                onDropped: (drop) => {
                    root.dropping = false
                    if (!drop.hasUrls || drop.urls.length === 0) return
                    root.use("logo", drop.urls[0].toString())
                    drop.accept()
                }
            }
        }
    }
    LookSection {
        visible: root.brand.hasLogo === true
        model: root.model
        section: "brand.logoPosition"
        title: "Logo position"
        GridLayout {
            columns: 2
            columnSpacing: 6
            rowSpacing: 6
            Layout.fillWidth: true
            Repeater {
                model: [{ value: "top_left", label: "Top left" }, { value: "top_right", label: "Top right" },
                        { value: "bottom_left", label: "Bottom left" }, { value: "bottom_right", label: "Bottom right" }]
                delegate: ChipToggle {
                    required property var modelData
                    objectName: "corner_" + modelData.value
                    Layout.fillWidth: true
                    Layout.minimumWidth: 10
                    Layout.preferredWidth: 10
                    text: modelData.label
                    on: root.brand.logoPosition === modelData.value
                    onClicked: root.set("logoPosition", modelData.value)
                }
            }
        }
        PanelHint { text: "Or drag the logo to a corner on the video." }
    }
    PanelSection {
        objectName: "section_brand.bumpers"
        title: "Intro and outro"
        note: "Whole episode"
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Repeater {
                model: [{ kind: "intro", label: "Intro" }, { kind: "outro", label: "Outro" }]
                delegate: Item {
                    id: slot
                    required property var modelData
                    readonly property string fileName: modelData.kind === "intro" ? (root.brand.introName || "")
                                                                                   : (root.brand.outroName || "")
                    objectName: "slot_" + modelData.kind
                    Layout.fillWidth: true
                    Layout.preferredWidth: 10
                    implicitHeight: 28
                    Rectangle {
                        anchors.fill: parent
                        visible: slot.fileName !== ""
                        radius: 6
                        color: Theme.bgControl
                        border.width: 1
                        border.color: Theme.lineSubtle
                        RowLayout {
                            anchors.fill: parent
                            anchors.leftMargin: 10
                            anchors.rightMargin: 10
                            spacing: 6
                            KitIcon { symbol: "film"; size: 11; width: 11; height: 11; color: Theme.textMuted }
                            Text {
                                objectName: "bumperName"
                                Layout.fillWidth: true
                                text: slot.fileName
                                textFormat: Text.PlainText
                                font: Theme.fontSmall
                                color: Theme.textPrimary
                                elide: Text.ElideRight
                                maximumLineCount: 1
                            }
                            VLButton {
                                objectName: "remove_" + slot.modelData.kind
                                symbol: "xmark"
                                iconOnly: true
                                kind: "ghost"
                                size: "sm"
                                Accessible.name: "Remove " + slot.modelData.kind
                                onClicked: root.message = root.model.removeBumper(slot.modelData.kind)
                            }
                        }
                    }
                    VLButton {
                        objectName: "add_" + slot.modelData.kind
                        anchors.fill: parent
                        visible: slot.fileName === ""
                        block: true
                        text: slot.modelData.label
                        symbol: "plus"
                        kind: "secondary"
                        size: "sm"
                        onClicked: root.choose(slot.modelData.kind)
                    }
                }
            }
        }
        // An intro or outro set in style.json by other hands that the editor and the render pass over.
        Repeater {
            model: [root.brand.introNote || "", root.brand.outroNote || ""]
            delegate: HelpText {
                required property string modelData
                objectName: "bumperNote"
                visible: modelData !== ""
                Layout.fillWidth: true
                text: modelData
                kind: "warning"
            }
        }
        PanelHint {
            text: "A short video added to the start or end of every clip. It shows on the timeline and plays in the preview."
        }
        ToggleRow {
            objectName: "introOutroOn"
            visible: root.brand.showIntroToggle === true
            title: "Add them to this clip"
            isOn: root.brand.introOn === true
            onToggled: (on) => root.model.setIntroOutroOn(on)
        }
    }
    HelpText {
        objectName: "brandMessage"
        visible: root.message !== ""
        Layout.fillWidth: true
        text: root.message
        kind: "error"
    }

    FileDialog {
        id: chooser
        property string kind: "logo"
        title: kind === "logo" ? "Choose a logo" : kind === "intro" ? "Choose an intro" : "Choose an outro"
        acceptLabel: kind === "logo" ? "Use as logo" : kind === "intro" ? "Use as intro" : "Use as outro"
        fileMode: FileDialog.OpenFile
        nameFilters: kind === "logo" ? ["Images (*.png *.svg *.pdf *.jpg *.jpeg *.heic *.tif *.tiff)"]
                                     : ["Videos (*.mp4 *.m4v *.mov)"]
        onAccepted: root.use(kind, selectedFile.toString())
    }
}
