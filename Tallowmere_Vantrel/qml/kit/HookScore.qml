import QtQuick
import Vantrel

// "Hook" and a score in a pill, on a panel or over a video frame.
Rectangle {
    id: root
    property int score: 0
    property bool overVideo: false

    implicitWidth: word.implicitWidth + 4 + number.implicitWidth + 16
    implicitHeight: 22
    width: implicitWidth
    height: implicitHeight
    radius: 11
    color: overVideo ? Theme.scrim : Theme.accentSoft
    Accessible.role: Accessible.StaticText
    Accessible.name: "Hook score " + score

    Text {
        textFormat: Text.PlainText
        id: word
        x: 8
        anchors.baseline: number.baseline
        text: qsTr("Hook")
        font: Theme.fontCaption
        color: root.overVideo ? Theme.textSecondary : Theme.accentText
    }
    Text {
        textFormat: Text.PlainText
        id: number
        x: word.x + word.implicitWidth + 4
        anchors.verticalCenter: parent.verticalCenter
        text: root.score
        font.family: Theme.interFamily
        font.pixelSize: 12
        font.weight: Font.Bold
        color: Theme.accentText
    }
}
