// The main of the widgets' and the views' tests: the model is handed the kinds the tree is
// made of.
#include "support/TestRun.h"
#include "support/model/ComponentKindsScope.h"
#include "support/model/ModelState.h"

#include <QApplication>

int main(int argc, char **argv)
{
    orvixtest::addModelState();
    setComponentKinds(orvixtest::treeKinds());
    return orvixtest::runTests(argc, argv, [](int &count, char **arguments) {
        return std::make_unique<QApplication>(count, arguments);
    });
}
