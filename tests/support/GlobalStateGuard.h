#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

namespace orvixtest {

// Fails a test that leaves process-wide state other than it found it (a language table, the
// default locale, the data folder, a dialog slot, and the parts of the program's level: the
// controller or main window published, the design), so that a test program passes run whole in one
// process as it does test by test, and the test that leaks is the one that fails, not a later one
// that trips over it.
class GlobalStateGuard : public ::testing::EmptyTestEventListener
{
public:
    void OnTestStart(const ::testing::TestInfo &) override;
    void OnTestEnd(const ::testing::TestInfo &) override;

    // The state that must not leak, one "name: value" line each.
    static QStringList snapshot();

private:
    QStringList m_before;
};

} // namespace orvixtest
