// The main of every benchmark program: pages, cells and pictures need a Qt
// application; no screen is needed to build or draw them. The rows keep their values by the
// kinds of the program's table.
#include "cells/RowKindTable.h"

#include <QApplication>
#include <QThreadPool>
#include <benchmark/benchmark.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The threads of Qt's pool (the painter hands fills to it) stay once started: one ending,
    // 30 s after its last work, would be counted in the process CPU time of whatever ran then.
    QThreadPool::globalInstance()->setExpiryTimeout(-1);
    setComponentKinds(ComponentKindTable());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
