#pragma once

// The app's start-up (settings, server list, task store) for one command. Commands call
// launch() only once their arguments are known to be good, so that a usage error
// leaves no file behind.
class CliApp
{
public:
    static void launch();   // once; later calls do nothing
    static void shutdown();
};
