import QtQuick
import Ostrel

// The tablet frame's background picture: the current theme, an animated GIF moving at
// its own pace, any other picture decoded within the 2048-pixel limit.
Item {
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
}
