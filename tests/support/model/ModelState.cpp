#include "support/model/ModelState.h"

#include "model/IKanzo.h"
#include "model/IMainWindow.h"
#include "model/ThemeChoice.h"
#include "support/ProgramState.h"

namespace orvixtest {

namespace {

QString setOrEmpty(bool set)
{
    return set ? QStringLiteral("set") : QStringLiteral("empty");
}

} // namespace

void addModelState()
{
    addProgramStatePart(
        {[]() -> QString {
             return QStringLiteral("design: %1, scheme %2").arg(getDesign()).arg(getDesignScheme());
         },
         [] {
             return [design = getDesign(), scheme = getDesignScheme()] {
                 setDesignChoice(design, scheme);
             };
         }});
    addProgramStatePart(
        {[]() -> QString { return QStringLiteral("scale: %1").arg(double(getUiScale())); },
         [] { return [scale = getUiScale()] { setUiScale(scale); }; }});
    addProgramStatePart({[]() -> QString {
                             return QStringLiteral("controller: ") + setOrEmpty(Kanzo() != nullptr);
                         },
                         {}});
    addProgramStatePart({[]() -> QString {
                             return QStringLiteral("main window: ") +
                                    setOrEmpty(MainWindow() != nullptr);
                         },
                         {}});
}

} // namespace orvixtest
