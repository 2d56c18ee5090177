/*
 * Takes a text reading of the process-wide state as a test starts and another as it ends, and
 * fails the test once for each line that differs. The reading joins the lines of ProgramState with
 * the dialog hooks and HOME. gtest calls the two handlers around the same test, so m_before holds
 * that test's own start.
 */
#include "support/GlobalStateGuard.h"

#include "core/DialogHooks.h"
#include "support/ProgramState.h"

namespace orvixtest {

namespace {

QString setOrEmpty(bool set)
{
    return set ? QStringLiteral("set") : QStringLiteral("empty");
}

QString dialogSlots()
{
    const DialogHooks &hooks = dialogHooks();
    QStringList filled;
    // The order here is the order of the words in the line: a change in the third word points to
    // askOkCancel.
    for (bool set :
         {bool(hooks.messagePopup), bool(hooks.askYesNo), bool(hooks.askOkCancel),
          bool(hooks.askPin), bool(hooks.askCode), bool(hooks.askChoice),
          bool(hooks.lapsingMessagePopup), bool(hooks.closeMessage), bool(hooks.closePopup),
          bool(hooks.overlayWindow), bool(hooks.closeOverlayWindow), bool(hooks.bringToFront)})
        filled << setOrEmpty(set);
    return filled.join(QLatin1Char(' '));
}

} // namespace

QStringList GlobalStateGuard::snapshot()
{
    return ProgramState::current().describe()
           << QStringLiteral("dialog slots: ") + dialogSlots()
           << QStringLiteral("HOME: ") + qEnvironmentVariable("HOME");
}

void GlobalStateGuard::OnTestStart(const ::testing::TestInfo &)
{
    m_before = snapshot();
}

void GlobalStateGuard::OnTestEnd(const ::testing::TestInfo &)
{
    const QStringList after = snapshot();
    for (qsizetype i = 0; i < after.size(); ++i) {
        // Lines are matched by position; value(i) gives an empty string past the end, so a list
        // that grew is reported too.
        if (after[i] != m_before.value(i))
            ADD_FAILURE() << "the test left process-wide state changed: before \""
                          << m_before.value(i).toStdString() << "\", after \""
                          << after[i].toStdString() << "\"";
    }
}

} // namespace orvixtest
