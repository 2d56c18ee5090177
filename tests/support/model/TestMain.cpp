// The main of the model's and the gateway's tests.
#include "support/TestRun.h"
#include "support/model/ModelState.h"

int main(int argc, char **argv)
{
    orvixtest::addModelState();
    return orvixtest::runTests(argc, argv, [](int &count, char **arguments) {
        return std::make_unique<QGuiApplication>(count, arguments);
    });
}
