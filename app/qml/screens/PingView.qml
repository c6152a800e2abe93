import QtQuick
import ".."

ToolSessionPage {}
