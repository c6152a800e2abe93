import Ostrel

ToolSessionPage {}
