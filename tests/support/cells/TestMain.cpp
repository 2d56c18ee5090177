// The main of the tests of the cells and the levels above: the model is handed the row kinds'
// table, as the program does at start.
#include "cells/RowKindTable.h"
#include "support/TestRun.h"
#include "support/model/ModelState.h"

#include <QApplication>

int main(int argc, char **argv)
{
    orvixtest::addModelState();
    setComponentKinds(ComponentKindTable());
    return orvixtest::runTests(argc, argv, [](int &count, char **arguments) {
        return std::make_unique<QApplication>(count, arguments);
    });
}
