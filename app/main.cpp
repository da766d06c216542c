#include "CommandLine.h"
#include "GameComponents.h"
#include "HeadlessRunner.h"

#ifdef BANNERET_HAS_WINDOW
#include "window/WindowRunner.h"
#endif

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    auto parsed = CommandLine::Parse(arguments);
    if (!parsed) {
        std::cerr << "banneret: " << parsed.Error() << "\n" << CommandLine::TRY_HELP << "\n";
        return 2;
    }
    const CommandLine& options = *parsed;
    if (options.ShowHelp) {
        std::cout << CommandLine::Usage();
        return 0;
    }
    if (options.ShowVersion) {
        std::cout << CommandLine::Version();
        return 0;
    }
    RegisterGameComponents();
    if (options.Headless) return HeadlessRunner::Run(options);
#ifdef BANNERET_HAS_WINDOW
    return RunInWindow(options);
#else
    std::cerr << "banneret: this build has no window; run it with --headless\n";
    return 2;
#endif
}
