// The main of the widgets' and the views' tests.
#include "support/TestRun.h"
#include "support/model/ModelState.h"

#include <QApplication>

int main(int argc, char **argv)
{
    orvixtest::addModelState();
    return orvixtest::runTests(argc, argv, [](int &count, char **arguments) {
        return std::make_unique<QApplication>(count, arguments);
    });
}
