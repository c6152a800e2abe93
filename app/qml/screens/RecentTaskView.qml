import Ostrel

// The stored tasks, newest first.
TickedListPage {
    objectName: "recentTaskPage"
    rowIcon: "qrc:/images/re_view_root_cell_icon_recent_task.svg"
}
