import QtQuick
import Vantrel

// The kit's colour chooser: a saturation/brightness square, a hue strip, a
// hex field, a fixed palette and the recently used colours. It edits `hex`
// ("#RRGGBB"), bound to the owner's value, and hands each change to the
// owner through `edited`. From the keyboard: the arrows move in the square
// (saturation left and right, brightness up and down) and along the hue
// strip; every swatch is a Tab stop taken with Space or Return.
Rectangle {
    id: root
    property string hex: "#FFFFFF"
    property alias state: picker
    signal edited(string hex)

    // The picker goes away: its colour joins the recent ones.
    function remember() { picker.remember() }

    implicitWidth: 244
    implicitHeight: column.implicitHeight + 24
    width: 244
    color: Theme.bgRaised
    radius: 8

    ColorPickerState {
        id: picker
        hex: root.hex
        onHexEdited: hex => root.edited(hex)
    }
    Component.onCompleted: picker.load(root.hex)

    Column {
        id: column
        x: 12
        y: 12
        width: 220
        spacing: 12

        Item {
            id: square
            objectName: "square"
            width: parent.width
            height: 140
            clip: true
            Accessible.role: Accessible.Slider
            Accessible.name: qsTr("Saturation and brightness")
            Accessible.onIncreaseAction: picker.adjustBrightness(0.05)
            Accessible.onDecreaseAction: picker.adjustBrightness(-0.05)
            activeFocusOnTab: true
            function nudgeSaturation(by) {
                const sat = Math.max(0, Math.min(1, picker.sat + by))
                picker.dragSquare(sat * width, (1 - picker.bri) * height, width, height)
                picker.endDrag()
            }
            Keys.onUpPressed: picker.adjustBrightness(0.05)
            Keys.onDownPressed: picker.adjustBrightness(-0.05)
            Keys.onLeftPressed: nudgeSaturation(-0.05)
            Keys.onRightPressed: nudgeSaturation(0.05)

            Rectangle { anchors.fill: parent; radius: 6; color: picker.hueColor }
            Rectangle {
                anchors.fill: parent
                radius: 6
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: "#FFFFFFFF" }
                    GradientStop { position: 1; color: "#00FFFFFF" }
                }
            }
            Rectangle {
                anchors.fill: parent
                radius: 6
                gradient: Gradient {
                    GradientStop { position: 0; color: "#00000000" }
                    GradientStop { position: 1; color: "#FF000000" }
                }
            }
            Rectangle {
                objectName: "squareHandle"
                width: 14
                height: 14
                radius: 7
                x: square.width * picker.sat - 7
                y: square.height * (1 - picker.bri) - 7
                color: picker.currentColor
                border.width: 2
                border.color: "white"
            }
            MouseArea {
                anchors.fill: parent
                preventStealing: true
                onPressed: mouse => picker.dragSquare(mouse.x, mouse.y, width, height)
                onPositionChanged: mouse => picker.dragSquare(mouse.x, mouse.y, width, height)
                onReleased: picker.endDrag()
            }
            FocusOutline {
                anchors.margins: 0
                shown: square.activeFocus
                cornerRadius: 6
            }
        }

        Item {
            id: hueStrip
            objectName: "hueStrip"
            width: parent.width
            height: 16
            Accessible.role: Accessible.Slider
            Accessible.name: qsTr("Hue")
            Accessible.onIncreaseAction: picker.adjustHue(0.02)
            Accessible.onDecreaseAction: picker.adjustHue(-0.02)
            activeFocusOnTab: true
            Keys.onRightPressed: picker.adjustHue(0.02)
            Keys.onLeftPressed: picker.adjustHue(-0.02)
            FocusOutline {
                shown: hueStrip.activeFocus
                cornerRadius: 8
            }

            Rectangle {
                anchors.fill: parent
                radius: 8
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0 / 6; color: Qt.hsva(0 / 6, 1, 1, 1) }
                    GradientStop { position: 1 / 6; color: Qt.hsva(1 / 6, 1, 1, 1) }
                    GradientStop { position: 2 / 6; color: Qt.hsva(2 / 6, 1, 1, 1) }
                    GradientStop { position: 3 / 6; color: Qt.hsva(3 / 6, 1, 1, 1) }
                    GradientStop { position: 4 / 6; color: Qt.hsva(4 / 6, 1, 1, 1) }
                    GradientStop { position: 5 / 6; color: Qt.hsva(5 / 6, 1, 1, 1) }
                    GradientStop { position: 6 / 6; color: Qt.hsva(0, 1, 1, 1) }
                }
            }
            Rectangle {
                objectName: "hueHandle"
                width: 16
                height: 16
                radius: 8
                x: hueStrip.width * picker.hue - 8
                color: picker.hueColor
                border.width: 2
                border.color: "white"
            }
            MouseArea {
                anchors.fill: parent
                preventStealing: true
                onPressed: mouse => picker.dragHue(mouse.x, width)
                onPositionChanged: mouse => picker.dragHue(mouse.x, width)
                onReleased: picker.endDrag()
            }
        }

        Row {
            spacing: 8
            Rectangle {
                objectName: "preview"
                anchors.verticalCenter: parent.verticalCenter
                width: 28
                height: 28
                radius: 14
                color: picker.currentColor
                border.width: 1
                border.color: Theme.lineHover
            }
            VLTextField {
                id: field
                objectName: "hexField"
                anchors.verticalCenter: parent.verticalCenter
                width: 220 - 28 - 8
                mono: true
                small: true
                invalid: picker.invalid
                placeholder: "#RRGGBB"
                text: picker.field
                onTextEdited: picker.editField(text)
                onAccepted: picker.commitField()
            }
        }

        Repeater {
            model: [
                { title: qsTr("Palette"), colours: picker.palette },
                { title: qsTr("Recent"), colours: picker.recent }
            ]
            delegate: Column {
                id: section
                required property var modelData
                objectName: "section_" + modelData.title
                visible: modelData.colours.length > 0
                spacing: 6
                Text {
                    textFormat: Text.PlainText
                    text: section.modelData.title
                    font: Theme.fontCaption
                    color: Theme.textMuted
                }
                Grid {
                    columns: 8
                    spacing: 6
                    Repeater {
                        model: section.modelData.colours
                        delegate: Item {
                            id: swatch
                            required property string modelData
                            readonly property bool chosen: modelData.toUpperCase() === root.hex.toUpperCase()
                            objectName: "swatch_" + modelData
                            width: 22
                            height: 22
                            Accessible.role: Accessible.Button
                            Accessible.name: modelData
                            Accessible.onPressAction: picker.pick(swatch.modelData)
                            activeFocusOnTab: true
                            Keys.onSpacePressed: picker.pick(swatch.modelData)
                            Keys.onReturnPressed: picker.pick(swatch.modelData)
                            Keys.onEnterPressed: picker.pick(swatch.modelData)
                            FocusOutline {
                                shown: swatch.activeFocus
                                cornerRadius: 11
                            }
                            Rectangle {
                                anchors.fill: parent
                                radius: 11
                                color: Kit.colorFromHex(swatch.modelData)
                                border.width: 1
                                border.color: Qt.rgba(Theme.lineHover.r, Theme.lineHover.g, Theme.lineHover.b, 0.8)
                            }
                            Rectangle {
                                objectName: "ring"
                                anchors.centerIn: parent
                                width: 22 + 8
                                height: 22 + 8
                                radius: width / 2
                                color: "transparent"
                                border.width: 2
                                border.color: swatch.chosen ? Theme.accent : "transparent"
                            }
                            TapHandler { onTapped: picker.pick(swatch.modelData) }
                        }
                    }
                }
            }
        }
    }
}
