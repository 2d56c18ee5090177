// The main of the core tests.
#include "support/TestRun.h"

int main(int argc, char **argv)
{
    return orvixtest::runTests(argc, argv, [](int &count, char **arguments) {
        return std::make_unique<QGuiApplication>(count, arguments);
    });
}
