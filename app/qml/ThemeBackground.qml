import QtQuick
import Ostrel

// The tablet frame's background picture: the current theme, an animated GIF moving at
// its own pace, any other picture decoded within the 2048-pixel limit. A newly chosen
// picture comes in from half opacity.
Item {
    id: background
    objectName: "themeBackground"

    Image {
        objectName: "themePicture"
        anchors.fill: parent
        visible: !BackgroundThemes.backgroundAnimated
        source: BackgroundThemes.backgroundAnimated ? "" : BackgroundThemes.background
        sourceSize: BackgroundThemes.backgroundSize
        fillMode: Image.PreserveAspectCrop
    }
    AnimatedImage {
        anchors.fill: parent
        visible: BackgroundThemes.backgroundAnimated
        source: BackgroundThemes.backgroundAnimated ? BackgroundThemes.background : ""
        fillMode: Image.PreserveAspectCrop
    }

    NumberAnimation {
        id: fadeIn
        target: background
        property: "opacity"
        from: 0.5
        to: 1.0
        duration: 300
    }
    Connections {
        target: BackgroundThemes
        function onBackgroundFadeIn() { fadeIn.restart() }
    }
}
