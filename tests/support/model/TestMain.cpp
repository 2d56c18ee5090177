// The main of the model's and the gateway's tests: the model is handed the kinds the tree is
// made of.
#include "support/TestRun.h"
#include "support/model/ComponentKindsScope.h"
#include "support/model/ModelState.h"

int main(int argc, char **argv)
{
    orvixtest::addModelState();
    setComponentKinds(orvixtest::treeKinds());
    return orvixtest::runTests(argc, argv, [](int &count, char **arguments) {
        return std::make_unique<QGuiApplication>(count, arguments);
    });
}
