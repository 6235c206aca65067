import QtQuick
import QtTest
import Vantrel

// The theme's colours are the token table; fonts and motion settings.
Item {
    width: 100
    height: 100

    Spinner { id: spinner; size: 12; line: 2 }

    TestCase {
        name: "KitTheme"
        when: windowShown

        function test_everyTokenIsInTheTheme() {
            const names = Kit.tokenNames
            compare(names.length, 32)
            for (const name of names) {
                // QML reads names starting with "on" as handlers: that token has a prefix.
                const themed = name === "onAccent" ? Theme.textOnAccent : Theme[name]
                verify(themed !== undefined, name)
                const token = Kit.token(name)
                compare(String(themed), String(token), name)
            }
        }

        function test_textStyles() {
            compare(Theme.fontDisplay.pixelSize, 32)
            compare(Theme.fontDisplay.weight, Font.DemiBold)
            compare(Theme.fontBodyMedium.pixelSize, 13)
            compare(Theme.fontBodyMedium.weight, Font.Medium)
            compare(Theme.fontCaption.pixelSize, 11)
            compare(Theme.fontSmall.family, Kit.interFamily)
            compare(Theme.fontMono.family, Kit.monoFamily)
            compare(Theme.fontMonoSmall.pixelSize, 11)
        }

        function test_reduceMotionStopsSpinnersAtAngleZero() {
            const arc = spinner.children[1]
            Theme.reduceMotion = false
            tryVerify(() => arc.rotation > 0)
            Theme.reduceMotion = true
            tryCompare(arc, "rotation", 0)
            wait(100)
            compare(arc.rotation, 0)
            Theme.reduceMotion = false
        }
    }
}
